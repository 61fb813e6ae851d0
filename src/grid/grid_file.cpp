/*
 * Opens a grid file either through the run's held bytes or through its own descriptor, then takes
 * its head at once so that readers can tell the format. The head holds the file's bytes from
 * offset 0, and fdPosition_ marks where the underlying reading stands past them. read hands out
 * head bytes first and then continues through take. extendHead works only while read has handed
 * out nothing. readAt bypasses the sequence altogether and reads either the held bytes or the
 * descriptor by offset.
 */
#include "grid/grid_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace borehole {

GridFile GridFile::open(const std::string& path, std::size_t headSize, HeldGrids* held) {
  GridFile file;
  file.path_ = path;
  // find returns null for a regular file, so a regular file is always opened from its path.
  file.held_ = held != nullptr ? held->find(path) : nullptr;
  if (!file.held_) {
    InputFile input = openInput(path.c_str(), path);
    // A file that is not regular is held only when the caller passes held. Without held, it is
    // read from its descriptor with size -1 and cannot be read at an offset.
    if (held != nullptr && !input.regular()) {
      file.held_ = held->hold(path, std::move(input));
    } else {
      file.regular_ = input.regular();
      file.size_ = file.regular_ ? static_cast<int64_t>(input.info.st_size) : -1;
      file.fd_ = std::move(input.fd);
    }
  }
  // Held whole, the bytes are a regular file's: of a known size, at any offset.
  if (file.held_ && file.held_->complete()) {
    file.regular_ = true;
    file.size_ = file.held_->size();
  }

  file.head_.resize(headSize);
  const std::size_t got = file.take(file.head_.data(), headSize);
  file.head_.resize(got);
  // A head shorter than asked means the file ended inside it, so extendHead can never grow it
  // afterwards.
  file.headEnded_ = got < headSize;
  return file;
}

bool GridFile::extendHead(std::size_t size) {
  // Once read has moved past the head, fdPosition_ stands beyond head_.size(). Appending at that
  // point would place later bytes in the head at the wrong offsets.
  if (headEnded_ || position_ != 0 || size <= head_.size()) return false;
  const std::size_t had = head_.size();
  head_.resize(size);
  const std::size_t got = take(head_.data() + had, size - had);
  head_.resize(had + got);
  headEnded_ = had + got < size;
  return got > 0;
}

std::size_t GridFile::read(char* out, std::size_t n) {
  std::size_t done = 0;
  // With a 64-byte head, position 60 and n 10, the first 4 bytes come from the head and the other
  // 6 come from take.
  if (position_ < static_cast<int64_t>(head_.size())) {
    const std::size_t from = static_cast<std::size_t>(position_);
    done = std::min(n, head_.size() - from);
    std::memcpy(out, head_.data() + from, done);
  }
  const std::size_t got = take(out + done, n - done);
  done += got;
  position_ += static_cast<int64_t>(done);
  return done;
}

std::size_t GridFile::readAt(char* out, std::size_t n, int64_t offset) const {
  if (held_) return held_->readAt(out, n, offset);
  return readFullAt(fd_.get(), out, n, offset, path_);
}

std::size_t GridFile::take(char* out, std::size_t n) {
  const std::size_t got =
      held_ ? held_->read(out, n, fdPosition_) : readFull(fd_.get(), out, n, path_);
  fdPosition_ += static_cast<int64_t>(got);
  return got;
}

}  // namespace borehole
