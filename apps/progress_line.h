// The progress line of a long read: on a terminal, one line on standard
// error that is replaced in place while the grids are read and cleared at
// the end; nothing when standard error is not a terminal or the grids are
// small.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/held_grids.h"
#include "grid/read_buffers.h"
#include "model/column/column.h"
#include "project/project.h"

namespace borehole {

class ProgressLine {
public:
  // For the project's grids; shows itself only when standard error is a
  // terminal and they hold more than about 2 GB together.
  explicit ProgressLine(const Project& project);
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

// Every slice's grid read once by read, with the progress line of a long
// read; grids on the network when network is set (--allow-network), and
// the grids that are no regular files held in held when it is given (a run
// that reads its grids again: ReadBuffers::held). Throws what read throws.
Borehole readGrids(const Project& project, bool network,
                   const std::function<Borehole(ReadBuffers&)>& read,
                   std::shared_ptr<HeldGrids> held = nullptr);

// The same for count locations, location i given by locationAt(i)
// (readBorehole).
Borehole readGrids(const Project& project, std::size_t count,
                   const std::function<Location(std::size_t)>& locationAt, Method method,
                   bool network, std::shared_ptr<HeldGrids> held = nullptr);

}  // namespace borehole
