// The grids of a run that cannot be read twice: those that are no regular
// file (a FIFO, a pipe such as /dev/stdin or a process substitution, a
// device). A run that reads its grids more than once (a long list taken in
// parts, the viewer's keys and map) holds such a grid's bytes in memory as
// its first reading takes them, then takes the rest of it, so that every
// later reading reads the same bytes from memory.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/input_error.h"
#include "core/posix_file.h"

namespace borehole {

// The most bytes a grid that is no regular file may hold when it is held:
// far beyond a grid that is piped in, and refused past it before anything
// is written.
constexpr std::size_t kHeldGridLimit = std::size_t{1} << 30;  // 1 GiB

// One grid's bytes as they have come from its descriptor, in blocks that
// never move; the descriptor is kept until the file ends.
class HeldBytes {
public:
  HeldBytes(std::string path, InputFile file, std::size_t limit);
  HeldBytes(const HeldBytes&) = delete;
  HeldBytes& operator=(const HeldBytes&) = delete;

  const std::string& path() const { return path_; }
  // Whether the file has ended and every byte of it is held.
  bool complete() const { return complete_; }
  // The bytes held so far: the file's size once complete.
  int64_t size() const { return static_cast<int64_t>(size_); }

  // Up to n bytes at offset, at most size() (a reading in sequence): those
  // held first, then more from the file, which are held in turn; fewer only
  // at the file's end. Throws InputError naming the file when it cannot be
  // read, when it holds more than the limit (reading stops there), and when
  // memory runs out.
  std::size_t read(char* out, std::size_t n, int64_t offset);
  // Complete only: up to n bytes at offset, fewer only at the end; safe
  // from several threads at once.
  std::size_t readAt(char* out, std::size_t n, int64_t offset) const;
  // Takes the rest of the file, refusing as read does.
  void takeRest();

private:
  static constexpr std::size_t kBlock = std::size_t{1} << 20;

  // Takes one read's worth more from the file; false at its end.
  bool takeMore();
  InputError tooLarge() const;
  std::size_t copyOut(char* out, std::size_t n, std::size_t offset) const;

  std::string path_;
  std::string kind_;  // what the file is, as the refusal names it
  Descriptor fd_;
  std::size_t limit_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t size_ = 0;
  bool complete_ = false;
  std::mutex mutex_;  // of read and takeRest
};

class HeldGrids {
public:
  explicit HeldGrids(std::size_t limit = kHeldGridLimit) : limit_(limit) {}

  // The bytes held of the grid at path: those of the file it names (by
  // device and inode, whatever path names it) since its first opening in
  // the run. None when it was not held (or is a regular file).
  std::shared_ptr<HeldBytes> find(const std::string& path) const;
  // Holds the bytes of file, just opened at path and no regular file, from
  // now on.
  std::shared_ptr<HeldBytes> hold(const std::string& path, InputFile file);

  // Takes the rest of every grid held, so that a refusal of its size comes
  // with the reading that first opened it. Throws as HeldBytes::read does.
  void takeRest();

  // Whether two of paths name one file (by device and inode) that is no
  // regular file: a reading of them all reads it twice.
  static bool nameOneFileTwice(const std::vector<std::string>& paths);

private:
  struct Entry {
    dev_t device;
    ino_t inode;
    std::shared_ptr<HeldBytes> bytes;
  };
  std::size_t limit_;
  std::vector<Entry> held_;
};

}  // namespace borehole
