#include "render/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <streambuf>

#include "core/input_error.h"
#include "core/posix_file.h"

namespace borehole {

// A block of output at a time onto a descriptor. The first failed write is
// kept; from then on everything is dropped.
class OutputFile::Buffer : public std::streambuf {
public:
  Buffer(int fd, bool owned) : fd_(fd), owned_(owned) { setp(data_, data_ + sizeof data_); }
  ~Buffer() override {
    if (owned_ && fd_ >= 0) ::close(fd_);
  }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  int fd() const { return fd_; }
  bool owned() const { return owned_; }
  int error() const { return error_; }
  bool closed() const { return closed_; }

  // Closes an owned descriptor; 0, or the error of the close.
  int close() {
    const int status = ::close(fd_);
    fd_ = -1;
    return status == 0 ? 0 : errno;
  }

protected:
  int overflow(int c) override {
    if (!send()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const auto size = static_cast<std::size_t>(n);
    if (size > static_cast<std::size_t>(epptr() - pptr())) {
      if (!send()) return 0;
      if (size >= sizeof data_) return writeAll(s, size) ? n : 0;
    }
    std::memcpy(pptr(), s, size);
    pbump(static_cast<int>(size));
    return n;
  }

  int sync() override { return send() ? 0 : -1; }

private:
  bool send() {
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    setp(data_, data_ + sizeof data_);
    if (closed_ || error_ != 0) return false;
    return writeAll(data_, size);
  }

  bool writeAll(const char* p, std::size_t size) {
    while (size > 0) {
      const ssize_t done = ::write(fd_, p, size);
      if (done < 0 && errno == EINTR) continue;
      if (done <= 0) {
        if (done < 0 && errno == EPIPE) closed_ = true;
        else error_ = done < 0 ? errno : EIO;
        return false;
      }
      p += done;
      size -= static_cast<std::size_t>(done);
    }
    return true;
  }

  int fd_;
  const bool owned_;
  int error_ = 0;
  bool closed_ = false;
  char data_[std::size_t{1} << 16];
};

OutputFile::OutputFile(int fd, std::string label)
    : label_(std::move(label)), buffer_(std::make_unique<Buffer>(fd, false)),
      stream_(buffer_.get()) {}

OutputFile::OutputFile(const std::string& path) : label_(path), stream_(nullptr) {
  std::string target = path;
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  if (::stat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      throw InputError(path, 0, "cannot write: it is a folder, not a file");
    }
    if (!S_ISREG(info.st_mode)) {
      // A device or a FIFO cannot be replaced by renaming, and must not be.
      const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) throw InputError(path, 0, "cannot open: " + systemReason(errno));
      buffer_ = std::make_unique<Buffer>(fd, true);
      stream_.rdbuf(buffer_.get());
      return;
    }
    mode_ = static_cast<int>(info.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode_ = static_cast<int>(0666 & ~mask);
  }
  const auto slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temporary = folder + "." + base + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    throw InputError(path, 0,
                     "cannot write: cannot make a temporary file in its folder: " +
                         systemReason(errno));
  }
  path_ = target;
  temporary_ = temporary;
  buffer_ = std::make_unique<Buffer>(fd, true);
  stream_.rdbuf(buffer_.get());
}

OutputFile::~OutputFile() {
  if (!temporary_.empty()) {
    buffer_.reset();
    ::unlink(temporary_.c_str());
  } else if (!buffer_->owned()) {
    buffer_->pubsync();  // what was written to a descriptor stays written
  }
}

bool OutputFile::closed() const { return buffer_->closed(); }

void OutputFile::commit() {
  buffer_->pubsync();
  if (buffer_->closed()) return;
  if (buffer_->error() != 0) {
    throw InputError(label_, 0, "cannot write: " + systemReason(buffer_->error()));
  }
  if (!temporary_.empty()) {
    finishFile();
  } else if (buffer_->owned()) {
    if (const int error = buffer_->close()) {
      throw InputError(label_, 0, "cannot write: " + systemReason(error));
    }
  }
}

void OutputFile::finishFile() {
  const int fd = buffer_->fd();
  // The data is on disk before the name points to it, so that a crash leaves
  // the old file or the new one, never an empty one.
  if (::fchmod(fd, static_cast<mode_t>(mode_)) != 0 || ::fsync(fd) != 0) {
    throw InputError(label_, 0, "cannot write: " + systemReason(errno));
  }
  if (const int error = buffer_->close()) {
    throw InputError(label_, 0, "cannot write: " + systemReason(error));
  }
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
    throw InputError(label_, 0, "cannot write: cannot rename the temporary file onto it: " +
                                    systemReason(errno));
  }
  temporary_.clear();
}

}  // namespace borehole
