#include "grid/grid_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace borehole {

GridFile GridFile::open(const std::string& path, std::size_t headSize) {
  InputFile input = openInput(path.c_str(), path);
  GridFile file;
  file.path_ = path;
  file.fd_ = std::move(input.fd);
  file.regular_ = input.regular();
  file.size_ = file.regular_ ? static_cast<int64_t>(input.info.st_size) : -1;

  file.head_.resize(headSize);
  const std::size_t got = readFull(file.fd_.get(), file.head_.data(), headSize, path);
  file.head_.resize(got);
  file.fdPosition_ = static_cast<int64_t>(got);
  file.headEnded_ = got < headSize;
  return file;
}

bool GridFile::extendHead(std::size_t size) {
  if (headEnded_ || position_ != 0 || size <= head_.size()) return false;
  const std::size_t had = head_.size();
  head_.resize(size);
  const std::size_t got = readFull(fd_.get(), head_.data() + had, size - had, path_);
  head_.resize(had + got);
  fdPosition_ += static_cast<int64_t>(got);
  headEnded_ = had + got < size;
  return got > 0;
}

std::size_t GridFile::read(char* out, std::size_t n) {
  std::size_t done = 0;
  if (position_ < static_cast<int64_t>(head_.size())) {
    const std::size_t from = static_cast<std::size_t>(position_);
    done = std::min(n, head_.size() - from);
    std::memcpy(out, head_.data() + from, done);
  }
  const std::size_t got = readFull(fd_.get(), out + done, n - done, path_);
  fdPosition_ += static_cast<int64_t>(got);
  done += got;
  position_ += static_cast<int64_t>(done);
  return done;
}

std::size_t GridFile::readAt(char* out, std::size_t n, int64_t offset) const {
  return readFullAt(fd_.get(), out, n, offset, path_);
}

}  // namespace borehole
