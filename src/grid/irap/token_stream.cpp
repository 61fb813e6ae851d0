#include "grid/irap/token_stream.h"

#include <cstring>

#include "core/number.h"

namespace borehole {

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

bool TokenStream::next(Token& token) {
  for (;;) {
    while (pos_ < end_ && (skipping_ ? !isNumberSpace(buffer_[pos_]) : isNumberSpace(buffer_[pos_]))) {
      if (buffer_[pos_] == '\n') ++line_;
      ++pos_;
    }
    if (pos_ < end_ && !skipping_) break;
    if (pos_ < end_) {
      skipping_ = false;  // the long token's end: go on to the separators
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
  return true;
}

}  // namespace borehole
