#include "grid/irap/token_stream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "core/input_error.h"
#include "core/number.h"

namespace borehole {

NumberResult<double> tokenNumber(const Token& t) {
  auto r = parseDouble(t.text, t.text + t.size);
  if (t.cut || r.ptr != t.text + t.size) r.status = NumberStatus::none;
  return r;
}

int TokenLines::lineOf(int64_t offset) const {
  const auto it = std::lower_bound(lines_.begin(), lines_.end(), std::make_pair(offset, 0));
  return it != lines_.end() && it->first == offset ? it->second : 0;
}

void TokenStream::useBuffer(char* buffer, std::size_t size) {
  const std::size_t unread = end_ - pos_;
  if (unread > 0) std::memmove(buffer, buffer_ + pos_, unread);
  base_ += static_cast<int64_t>(pos_);
  buffer_ = buffer;
  size_ = size;
  pos_ = 0;
  end_ = unread;
}

bool TokenStream::fill() {
  const std::size_t unread = end_ - pos_;
  if (pos_ > 0 && unread > 0) std::memmove(buffer_, buffer_ + pos_, unread);
  base_ += static_cast<int64_t>(pos_);
  pos_ = 0;
  end_ = unread;
  const std::size_t got = file_.read(buffer_ + end_, size_ - end_);
  end_ += got;
  return got > 0;
}

void TokenStream::checkRun() const {
  const int64_t bytes = base_ + static_cast<int64_t>(pos_) - runStart_;
  if (skipping_ && bytes > kMaxTokenBytes) {
    throw InputError(file_.path(), runLine_,
                     "the field that starts on line " + std::to_string(runLine_) +
                         " is longer than " + std::to_string(kMaxTokenBytes) +
                         " bytes, far more than any number needs");
  }
  if (!skipping_ && bytes > kMaxSpaceBytes) {
    throw InputError(file_.path(), runLine_,
                     "found more than " + std::to_string(kMaxSpaceBytes) +
                         " bytes of white space from line " + std::to_string(runLine_) +
                         " on, and no field: reading stopped there");
  }
}

bool TokenStream::next(Token& token) {
  for (;;) {
    while (pos_ < end_ && (skipping_ ? !isNumberSpace(buffer_[pos_]) : isNumberSpace(buffer_[pos_]))) {
      // A line count that cannot pass what a message's line holds.
      if (buffer_[pos_] == '\n' && line_ < INT_MAX) ++line_;
      ++pos_;
    }
    checkRun();
    if (pos_ < end_ && !skipping_) break;
    if (pos_ < end_) {
      skipping_ = false;  // the long token's end: go on to the separators
      runStart_ = base_ + static_cast<int64_t>(pos_);
      runLine_ = line_;
      continue;
    }
    if (!fill()) return false;
  }
  std::size_t p = pos_ + 1;
  bool cut = false;
  for (;;) {
    while (p < end_ && !isNumberSpace(buffer_[p])) ++p;
    if (p < end_) break;
    if (pos_ == 0 && end_ == size_) {
      cut = skipping_ = true;
      runStart_ = base_;
      runLine_ = line_;
      break;
    }
    const std::size_t done = p - pos_;
    if (!fill()) {
      p = end_;
      break;
    }
    p = done;
  }
  token = {buffer_ + pos_, p - pos_, base_ + static_cast<int64_t>(pos_), line_, cut};
  pos_ = p;
  if (!skipping_) {
    runStart_ = base_ + static_cast<int64_t>(pos_);
    runLine_ = line_;
  }
  return true;
}

}  // namespace borehole
