// Test support: a node lattice written in one line, optionally with axes of
// its own.
#pragma once

#include <optional>

#include "core/lattice.h"

namespace borehole {

inline GridLattice nodeLattice(int ncols, int nrows, double xMin, double xMax, double yMin,
                               double yMax, std::optional<GridAxes> axes = std::nullopt) {
  GridLattice grid;
  grid.ncols = ncols;
  grid.nrows = nrows;
  grid.xMin = xMin;
  grid.xMax = xMax;
  grid.yMin = yMin;
  grid.yMax = yMax;
  grid.axes = axes;
  return grid;
}

}  // namespace borehole
