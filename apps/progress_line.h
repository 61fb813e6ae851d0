// The progress line of a long read: on a terminal, one line on standard
// error that is replaced in place while the grids are read and cleared at
// the end; nothing when standard error is not a terminal or the grids are
// small.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "grid/grid_source.h"

namespace borehole {

class ProgressLine {
public:
  // For the grids at paths; shows itself only when standard error is a
  // terminal and they hold more than about 2 GB together.
  explicit ProgressLine(const std::vector<const char*>& paths);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Hands buffers the callback that drives the line (when it shows).
  void attach(ReadBuffers& buffers);
  // Clears the line.
  void finish();

private:
  void update(int64_t bytesOfGrid);

  bool shown_ = false;
  std::vector<int64_t> sizes_;  // of each grid, 0 where unknown
  int64_t total_ = 0;
  std::size_t grids_ = 0;
  std::size_t grid_ = 0;     // the grid being read, from 0
  int64_t done_ = 0;         // the bytes of the grids before it
  int64_t last_ = 0;         // the last count of the grid being read
  std::chrono::steady_clock::time_point start_;
};

}  // namespace borehole
