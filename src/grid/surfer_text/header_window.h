// A grid file seen through one buffer, a chunk at a time and never whole:
// the lines of a Surfer text header, read before the value scan takes over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "grid/grid_file.h"

namespace borehole {

class TextWindow {
public:
  // Bytes the buffer needs beyond the chunk: room for the bytes kept by
  // advance before it (each read lands at the same aligned place), and the
  // 0 after the last byte.
  static constexpr std::size_t kSlack = 128;

  // Reads file into buffer (chunk + kSlack bytes), chunk bytes at a time:
  // from offset on with readAt when offset >= 0 (a regular file; safe
  // beside other threads' reads), else in sequence from where the file's
  // reading stands, after the bytes of prefix (at most chunk of them). Reads
  // the first chunk at once. Throws InputError when the file cannot be read.
  TextWindow(GridFile& file, char* buffer, std::size_t chunk, int64_t offset,
             const std::string& prefix = {});

  const char* data() const { return data_; }
  std::size_t size() const { return size_; }
  // The file offset of data()[0].
  int64_t base() const { return base_; }
  // Whether the file ends after the window's bytes; data()[size()] is then 0.
  bool final() const { return final_; }
  // Bytes read from the file so far.
  int64_t bytesRead() const { return bytesRead_; }

  // Drops the bytes before keep, keeping at most kKeep of them, and reads up
  // to a chunk more behind them. Does nothing when final.
  static constexpr std::size_t kKeep = 64;
  void advance(std::size_t keep);

private:
  std::size_t fill(char* out);

  GridFile& file_;
  char* buffer_;
  char* data_;  // within buffer_: the kept bytes, then the last read's at buffer_ + kKeep
  std::size_t chunk_;
  int64_t next_;  // the offset of the next read, or -1 for reading in sequence
  std::string prefix_;
  std::size_t size_ = 0;
  int64_t base_ = 0;
  bool final_ = false;
  int64_t bytesRead_ = 0;
};

}  // namespace borehole
