/*
 * Views a file through one caller-owned buffer: each fill takes the prefix's bytes first, then the
 * file's, and advance slides the unread bytes down to end at buffer_ + kKeep, where each fill
 * lands.
 */
#include "grid/surfer_text/header_window.h"

#include <cstring>

namespace borehole {

TextWindow::TextWindow(GridFile& file, char* buffer, std::size_t chunk, int64_t offset,
                       const std::string& prefix)
    : file_(file), buffer_(buffer), data_(buffer + kKeep), chunk_(chunk), next_(offset),
      prefix_(prefix) {
  // When reading in sequence, the file has already given the prefix, so the window starts
  // prefix.size() before the file's position.
  base_ = offset >= 0 ? offset : file.position() - static_cast<int64_t>(prefix.size());
  size_ = fill(data_);
  final_ = size_ < chunk_;
  if (final_) data_[size_] = 0;
}

std::size_t TextWindow::fill(char* out) {
  std::size_t got = 0;
  if (!prefix_.empty()) {
    got = prefix_.size() < chunk_ ? prefix_.size() : chunk_;
    std::memcpy(out, prefix_.data(), got);
    prefix_.erase(0, got);
  }
  const std::size_t wanted = chunk_ - got;
  std::size_t read = 0;
  if (next_ >= 0) {
    read = file_.readAt(out + got, wanted, next_);
    next_ += static_cast<int64_t>(read);
  } else {
    read = file_.read(out + got, wanted);
  }
  bytesRead_ += static_cast<int64_t>(read);
  return got + read;
}

void TextWindow::advance(std::size_t keep) {
  if (final_) return;
  // Example: size_ 1000 and keep 960 move the last 40 bytes to just before buffer_ + kKeep.
  const std::size_t kept = size_ - keep;
  char* const next = buffer_ + kKeep;
  std::memmove(next - kept, data_ + keep, kept);
  data_ = next - kept;
  base_ += static_cast<int64_t>(keep);
  const std::size_t got = fill(next);
  size_ = kept + got;
  final_ = got < chunk_;
  if (final_) data_[size_] = 0;
}

}  // namespace borehole
