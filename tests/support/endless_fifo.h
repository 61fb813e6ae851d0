// Test support: a FIFO that a thread fills without end, a prefix and then
// one block over and over, for readers that must stop on their own.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

namespace borehole {

class EndlessFifo {
public:
  // Makes the FIFO at path and starts writing. The FIFO is held open for
  // writing as well as reading, so that a reader that opens it finds a
  // writer there at once and never sees its end; the writer waits while the
  // FIFO is full, as it stays once the reader has gone.
  EndlessFifo(std::string path, std::string prefix, std::string block)
      : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0600) != 0) std::abort();
    fd_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) std::abort();
    writer_ = std::thread([this, prefix = std::move(prefix), block = std::move(block)] {
      std::string pending = prefix;
      while (!stop_) {
        if (pending.empty()) pending = block;
        const ssize_t n = ::write(fd_, pending.data(), pending.size());
        if (n > 0) {
          written_ += n;
          pending.erase(0, static_cast<std::size_t>(n));
        } else if (errno == EAGAIN) {
          pollfd room{fd_, POLLOUT, 0};
          ::poll(&room, 1, 10);
        }
      }
    });
  }
  ~EndlessFifo() {
    stop_ = true;
    writer_.join();
    ::close(fd_);
    ::unlink(path_.c_str());
  }
  EndlessFifo(const EndlessFifo&) = delete;
  EndlessFifo& operator=(const EndlessFifo&) = delete;

  const std::string& path() const { return path_; }
  // The bytes written so far: a reader that stopped has taken at most these
  // and the FIFO's buffer less.
  long long written() const { return written_; }

private:
  std::string path_;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<long long> written_{0};
  std::thread writer_;
};

}  // namespace borehole
