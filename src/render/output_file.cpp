#include "render/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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

namespace {

// The temporary a signal must not leave behind: one at a time, as a program
// has one output. Written before the handlers can see it, read by them.
char gTemporary[4096];
volatile sig_atomic_t gHasTemporary = 0;

extern "C" void removeTemporaryAndEnd(int signal) {
  if (gHasTemporary != 0) ::unlink(gTemporary);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Has the signals that end a run remove the temporary at path first; those
// the program ignores stay ignored.
void guardTemporary(const std::string& path) {
  if (path.size() >= sizeof gTemporary) return;
  std::memcpy(gTemporary, path.c_str(), path.size() + 1);
  gHasTemporary = 1;
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    struct sigaction previous {};
    if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = removeTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
}

void releaseTemporary() { gHasTemporary = 0; }

// path with every symbolic link on its last component followed, a dangling
// one too (its target may not exist yet); at most 40 links, as the system
// follows them.
std::string followLinks(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char target[4096];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n < 0) return path;
    const std::string link(target, static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    path = link[0] == '/' || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
  }
  return path;
}

bool sameFile(const struct stat& a, int fd) {
  struct stat b {};
  return ::fstat(fd, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : label_(path), stream_(nullptr) {
  if (path.empty()) throw InputError(path, 0, "cannot write: the path is empty");
  const std::string target = followLinks(path);
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      throw InputError(path, 0, "cannot write: it is a folder, not a file");
    }
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
      if (sameFile(info, fd)) {
        // Renaming onto it would drop what the shell opened (>> appends).
        buffer_ = std::make_unique<Buffer>(fd, false);
        stream_.rdbuf(buffer_.get());
        return;
      }
    }
    if (!S_ISREG(info.st_mode)) {
      // A device or a FIFO cannot be replaced by renaming, and must not be.
      const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) throw InputError(path, 0, "cannot open: " + systemReason(errno));
      buffer_ = std::make_unique<Buffer>(fd, true);
      stream_.rdbuf(buffer_.get());
      return;
    }
    // What the shell's > would refuse, a rename must not do.
    if (::access(target.c_str(), W_OK) != 0) {
      throw InputError(path, 0, "cannot write: " + systemReason(errno));
    }
    mode_ = static_cast<int>(info.st_mode & 07777);
    inPlace_ = info.st_nlink > 1;
    exists_ = true;
    device_ = info.st_dev;
    inode_ = info.st_ino;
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
  guardTemporary(temporary);
  path_ = target;
  temporary_ = temporary;
  buffer_ = std::make_unique<Buffer>(fd, true);
  stream_.rdbuf(buffer_.get());
}

OutputFile::~OutputFile() {
  if (!temporary_.empty()) {
    buffer_.reset();
    ::unlink(temporary_.c_str());
    releaseTemporary();
  } else if (!buffer_->owned()) {
    buffer_->pubsync();  // what was written to a descriptor stays written
  }
}

bool OutputFile::closed() const { return buffer_->closed(); }

bool OutputFile::replaces(const std::string& path) const {
  struct stat info {};
  return exists_ && ::stat(path.c_str(), &info) == 0 && info.st_dev == device_ &&
         info.st_ino == inode_;
}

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
  if (inPlace_) {
    copyIntoPlace();
  } else if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
    throw InputError(label_, 0, "cannot write: cannot rename the temporary file onto it: " +
                                    systemReason(errno));
  }
  if (const int error = buffer_->close()) {
    throw InputError(label_, 0, "cannot write: " + systemReason(error));
  }
  if (inPlace_) ::unlink(temporary_.c_str());
  temporary_.clear();
  releaseTemporary();
}

// A file of several hard links stays one file: the temporary's bytes are
// copied into it, which only a failure in the middle can leave half done.
void OutputFile::copyIntoPlace() {
  const int from = buffer_->fd();
  const Descriptor to(::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  if (to.get() < 0) throw InputError(label_, 0, "cannot write: " + systemReason(errno));
  char block[1 << 16];
  for (off_t offset = 0;;) {
    const ssize_t n = ::pread(from, block, sizeof block, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw InputError(label_, 0, "cannot write: " + systemReason(errno));
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(to.get(), block + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) throw InputError(label_, 0, "cannot write: " + systemReason(errno));
      done += w;
    }
    offset += n;
  }
  if (::fsync(to.get()) != 0) throw InputError(label_, 0, "cannot write: " + systemReason(errno));
}

}  // namespace borehole
