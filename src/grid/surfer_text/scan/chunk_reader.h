// A text grid's value section read a chunk at a time, with the byte before
// each chunk and the byte after it at hand: they decide whether a field
// starts at the chunk's first byte and whether a CR at its last separates.
// A regular file is read at offsets, so that two threads can take chunks
// of it in any order; any other file is read in sequence by one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "grid/grid_file.h"

namespace borehole {

// One chunk's bytes: data[0] ... data[size - 1], with data[-1] the byte
// before (the byte the header ended with, for the first) and data[size] the
// byte after (0 when the file ends there).
struct ChunkText {
  const char* data = nullptr;
  std::size_t size = 0;
  int64_t offset = 0;  // of data[0] in the file
  bool first = false;  // the value section starts at data[0]
  bool final = false;  // the file ends after data[size - 1]
};

class ChunkReader {
public:
  // The value section of file starts at offset, after byteBefore; prefix
  // holds a stream's bytes from there on that the header already took.
  // Chunks are of chunk bytes (at least 1), the last one shorter.
  ChunkReader(GridFile& file, int64_t offset, char byteBefore, std::string prefix,
              std::size_t chunk);

  // Whether chunks are read at offsets, from any thread in any order.
  bool atOffsets() const { return file_.regular(); }
  // Where the value section starts, and the size of its chunks.
  int64_t start() const { return offset_; }
  std::size_t chunkBytes() const { return chunk_; }
  // The bytes a buffer for read needs.
  std::size_t bufferBytes() const { return chunk_ + kSlack; }

  // Reads chunk number index into buffer. At offsets, any chunk from any
  // thread, each through a buffer of its own; in sequence, chunks 0, 1, 2 ...
  // through one buffer, none after a final one. Throws InputError when the
  // file cannot be read.
  ChunkText read(uint64_t index, char* buffer);

private:
  static constexpr std::size_t kLead = 64;   // the room before data[0]
  static constexpr std::size_t kSlack = 128;

  std::size_t take(char* out, std::size_t n);

  GridFile& file_;
  int64_t offset_;
  char byteBefore_;
  std::string prefix_;
  std::size_t prefixTaken_ = 0;
  std::size_t chunk_;
};

}  // namespace borehole
