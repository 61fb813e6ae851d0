// Test support: a node lattice, or a raster's, written in one line; a node
// lattice optionally with axes of its own.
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

// A raster of ncols x nrows pixels of pixelWidth x pixelHeight, xMin ...
// xMax and yMin ... yMax its outer pixels' centres.
inline GridLattice pixelLattice(int ncols, int nrows, double xMin, double xMax, double yMin,
                                double yMax, double pixelWidth, double pixelHeight) {
  GridLattice grid = nodeLattice(ncols, nrows, xMin, xMax, yMin, yMax);
  grid.registration = Registration::pixel;
  grid.pixelWidth = pixelWidth;
  grid.pixelHeight = pixelHeight;
  return grid;
}

}  // namespace borehole
