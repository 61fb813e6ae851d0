// Input files opened and read through their descriptors, as every reader
// of one opens it: a FIFO never holds up the open, a directory is refused,
// and each failure says the system's reason.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace borehole {

// The system's words for an error number (errno), as messages end with them.
std::string systemReason(int error);

// A file descriptor, closed however its owner ends. Moves, never copies.
class Descriptor {
public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor();

  int get() const { return fd_; }  // -1 when none

private:
  int fd_ = -1;
};

// A file open for reading and what fstat says of it.
struct InputFile {
  Descriptor fd;
  struct stat info {};

  bool regular() const { return S_ISREG(info.st_mode); }
};

// Opens path for reading. A FIFO that nobody writes would hold up an open
// forever, so the open does not wait and the reads then do (no writer reads
// as empty). Throws InputError(label, 0, ...): "cannot open: REASON",
// "cannot read: REASON" when fstat fails, and "cannot read: it is a
// directory, not a file".
InputFile openInput(const char* path, const std::string& label);

// One read of up to n bytes, again when a signal cut it short: the bytes
// read, 0 at the end. Throws InputError(label, 0, "cannot read: REASON").
std::size_t readSome(int fd, char* out, std::size_t n, const std::string& label);

// n bytes, fewer only at the end; throws as readSome does.
std::size_t readFull(int fd, char* out, std::size_t n, const std::string& label);

// n bytes at offset, fewer only at the end, the file's position left alone
// (so safe from several threads at once); throws as readSome does.
std::size_t readFullAt(int fd, char* out, std::size_t n, int64_t offset,
                       const std::string& label);

}  // namespace borehole
