// Test support: a FIFO that a thread feeds some bytes once, as
// `cat top.grd > top.fifo &` does, for readers that must not need it twice.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

namespace borehole {

class FedFifo {
public:
  // Makes the FIFO, named name in a folder of its own, and starts feeding
  // it bytes. It is held open for writing from the start, so that a reader
  // finds a writer there however soon it opens it; once the reader has
  // taken every byte the writer goes, and the reader sees the end. A later
  // opening finds it empty.
  explicit FedFifo(std::string bytes, const std::string& name = "grid.fifo") {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/borehole-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
    path_ = folder_ + "/" + name;
    if (::mkfifo(path_.c_str(), 0600) != 0) std::abort();
    fd_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) std::abort();
    writer_ = std::thread([this, pending = std::move(bytes)]() mutable {
      while (!stop_ && !pending.empty()) {
        const ssize_t n = ::write(fd_, pending.data(), pending.size());
        if (n > 0) {
          pending.erase(0, static_cast<std::size_t>(n));
        } else if (errno == EAGAIN) {
          pollfd room{fd_, POLLOUT, 0};
          ::poll(&room, 1, 10);
        }
      }
      // The bytes wait in the FIFO until a reader has taken them all.
      int unread = 1;
      while (!stop_ && ::ioctl(fd_, FIONREAD, &unread) == 0 && unread > 0) ::usleep(1000);
      ended_ = !stop_;
      ::close(fd_);
    });
  }
  ~FedFifo() {
    stop_ = true;
    writer_.join();
    ::unlink(path_.c_str());
    ::rmdir(folder_.c_str());
  }
  FedFifo(const FedFifo&) = delete;
  FedFifo& operator=(const FedFifo&) = delete;

  const std::string& path() const { return path_; }
  // Whether a reader took every byte and the writer has gone.
  bool ended() const { return ended_; }

private:
  std::string folder_, path_;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<bool> ended_{false};
  std::thread writer_;
};

}  // namespace borehole
