// Where a map location falls on a grid: the geometry that slice 0's grid
// fixes, and the cell that holds a location.
#pragma once

#include <optional>
#include <string>

#include "input/number_format.h"

namespace borehole {

// The extent and counts that locate a cell; from slice 0's grid.
struct GridGeometry {
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  int ncols = 0, nrows = 0;
};

struct Location {
  double x = 0, y = 0;
};

struct Cell {
  int column = 0, row = 0;
  int nodeIndex = 0;  // row * ncols + column
};

// The cell that holds (x, y). The extent is cut into ncols x nrows equal
// cells (cell width (xMax - xMin) / ncols, not / (ncols - 1)); the column is
// (x - xMin) / cell width truncated toward zero, the row likewise. Accepted
// where that quotient lies strictly between -1 and ncols (so the band just
// below xMin gives column 0) and exactly on the xMax edge (the last
// column); the same for rows. Anything else, NaN included: no cell.
// Needs ncols, nrows >= 1 and xMax != xMin, yMax != yMin.
std::optional<Cell> findCell(Location at, const GridGeometry& grid);

// The message for a location findCell refuses: the location, the grid that
// fixes the geometry, and the X and Y ranges accepted. withinNodesOnly: the
// ranges of an interpolation, the nodes' extent, edges included.
std::string outsideMessage(Location at, const GridGeometry& grid,
                           const std::string& gridPath, bool withinNodesOnly = false);

// Grids of this format mark a missing node with 1.70141e38; a value at or
// above it is blank.
constexpr double kBlankValue = 1.70141e38;
inline bool isBlank(double value) { return value >= kBlankValue; }


}  // namespace borehole
