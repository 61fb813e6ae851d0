// An open grid file, as every format's reader reads it: the first bytes
// already taken (to tell the format), then in sequence or, for a regular
// file, at any offset. Never mapped: a file cut while mapped would end the
// process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/posix_file.h"
#include "grid/held_grids.h"

namespace borehole {

class GridFile {
public:
  // Opens path for reading and takes up to headSize first bytes. Throws
  // InputError naming the path, with the system's reason, when it cannot be
  // opened or read, or is a directory. A FIFO without a writer reads as
  // empty rather than waiting. With held, a file that is no regular one is
  // read through the bytes held of it (HeldGrids): from memory once it was
  // opened before in the run, never from its path again.
  static GridFile open(const std::string& path, std::size_t headSize = 64,
                       HeldGrids* held = nullptr);

  GridFile(GridFile&& other) noexcept = default;
  GridFile& operator=(GridFile&& other) noexcept = default;

  const std::string& path() const { return path_; }
  // The first bytes of the file (fewer when it is shorter).
  const std::string& head() const { return head_; }
  // Takes more of the file into the head, up to size bytes in all, before
  // anything has been read past it; returns whether the head grew (false
  // at the end of the file). Throws InputError on a read error.
  bool extendHead(std::size_t size);
  // A regular file, or one held whole in memory: its size is known and it
  // can be read at any offset.
  bool regular() const { return regular_; }
  // Read through the bytes held of it: no other reader may open its path.
  bool held() const { return held_ != nullptr; }
  // The size when regular, else -1.
  int64_t size() const { return size_; }

  // Reads up to n bytes from the current position (the head's bytes come
  // first); fewer only at the end. Throws InputError on a read error.
  std::size_t read(char* out, std::size_t n);
  // Regular files only: up to n bytes at offset, fewer only at the end.
  // Leaves the sequential position alone; safe from several threads.
  std::size_t readAt(char* out, std::size_t n, int64_t offset) const;
  // The sequential position: bytes handed out by read so far.
  int64_t position() const { return position_; }

private:
  GridFile() = default;
  // The next n bytes of the file itself, past the head's.
  std::size_t take(char* out, std::size_t n);

  std::string path_;
  Descriptor fd_;
  std::shared_ptr<HeldBytes> held_;  // in place of fd_ when held
  bool regular_ = false;
  int64_t size_ = -1;
  std::string head_;
  int64_t position_ = 0;   // of read
  int64_t fdPosition_ = 0;  // where the file's own reading stands, past the head
  bool headEnded_ = false;  // the head reaches the end of the file
};

}  // namespace borehole
