/*
 * Implements descriptor ownership and the open and read helpers over POSIX open, fstat, read and
 * pread, turning each failure into an InputError with the caller's label and the strerror text.
 * openInput keeps the descriptor in a Descriptor, so the file is closed on every exit, including
 * the throws after a successful open.
 */
#include "core/posix_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/input_error.h"

namespace borehole {
namespace {

InputError cannotRead(const std::string& label, int error) {
  return InputError(label, 0, "cannot read: " + systemReason(error));
}

}  // namespace

std::string systemReason(int error) { return std::strerror(error); }

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    // The descriptor already held is closed before the other's is taken; the self check keeps a
    // self-move from closing the descriptor it keeps.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

InputFile openInput(const char* path, const std::string& label) {
  InputFile file;
  file.fd = Descriptor(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  const int fd = file.fd.get();
  if (fd < 0) throw InputError(label, 0, "cannot open: " + systemReason(errno));
  const int flags = ::fcntl(fd, F_GETFL);
  // The open was non-blocking only so that a FIFO would not wait; clearing the flag makes later
  // reads wait until data or the end.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (::fstat(fd, &file.info) != 0) throw cannotRead(label, errno);
  if (S_ISDIR(file.info.st_mode)) {
    throw InputError(label, 0, "cannot read: it is a directory, not a file");
  }
  return file;
}

std::size_t readSome(int fd, char* out, std::size_t n, const std::string& label) {
  for (;;) {
    const ssize_t got = ::read(fd, out, n);
    if (got >= 0) return static_cast<std::size_t>(got);
    // A read cut short by a signal is retried; any other error throws.
    if (errno != EINTR) throw cannotRead(label, errno);
  }
}

std::size_t readFull(int fd, char* out, std::size_t n, const std::string& label) {
  std::size_t done = 0;
  while (done < n) {
    const std::size_t got = readSome(fd, out + done, n - done, label);
    // 0 is the end of the file, so fewer than n bytes come back.
    if (got == 0) break;
    done += got;
  }
  return done;
}

std::size_t readFullAt(int fd, char* out, std::size_t n, int64_t offset,
                       const std::string& label) {
  std::size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd, out + done, n - done,
                                static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw cannotRead(label, errno);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

}  // namespace borehole
