#include "grid/grid_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "core/input_error.h"

namespace borehole {
namespace {

std::string reason() { return std::strerror(errno); }

}  // namespace

GridFile GridFile::open(const std::string& path, std::size_t headSize) {
  GridFile file;
  file.path_ = path;
  // Opening a FIFO that nobody writes would wait for a writer forever: open
  // without waiting, then read as usual (no writer reads as empty).
  file.fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file.fd_ < 0) throw InputError(path, 0, "cannot open: " + reason());
  const int flags = ::fcntl(file.fd_, F_GETFL);
  if (flags >= 0) ::fcntl(file.fd_, F_SETFL, flags & ~O_NONBLOCK);
  struct stat info {};
  if (::fstat(file.fd_, &info) != 0) throw InputError(path, 0, "cannot read: " + reason());
  if (S_ISDIR(info.st_mode)) {
    throw InputError(path, 0, "cannot read: it is a directory, not a file");
  }
  file.regular_ = S_ISREG(info.st_mode);
  file.size_ = file.regular_ ? static_cast<int64_t>(info.st_size) : -1;

  file.head_.resize(headSize);
  std::size_t got = 0;
  while (got < headSize) {
    const ssize_t n = ::read(file.fd_, file.head_.data() + got, headSize - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw InputError(path, 0, "cannot read: " + reason());
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  file.head_.resize(got);
  file.fdPosition_ = static_cast<int64_t>(got);
  return file;
}

GridFile::GridFile(GridFile&& other) noexcept { *this = std::move(other); }

GridFile& GridFile::operator=(GridFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    regular_ = other.regular_;
    size_ = other.size_;
    head_ = std::move(other.head_);
    position_ = other.position_;
    fdPosition_ = other.fdPosition_;
  }
  return *this;
}

GridFile::~GridFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t GridFile::read(char* out, std::size_t n) {
  std::size_t done = 0;
  if (position_ < static_cast<int64_t>(head_.size())) {
    const std::size_t from = static_cast<std::size_t>(position_);
    done = std::min(n, head_.size() - from);
    std::memcpy(out, head_.data() + from, done);
  }
  while (done < n) {
    const ssize_t got = ::read(fd_, out + done, n - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw InputError(path_, 0, "cannot read: " + reason());
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
    fdPosition_ += got;
  }
  position_ += static_cast<int64_t>(done);
  return done;
}

std::size_t GridFile::readAt(char* out, std::size_t n, int64_t offset) const {
  std::size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd_, out + done, n - done,
                                static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw InputError(path_, 0, "cannot read: " + reason());
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

}  // namespace borehole
