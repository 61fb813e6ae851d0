#include "model/geometry.h"

#include <cstdio>

namespace borehole {
namespace {

// The cell index along one axis, or -1 when the coordinate is outside.
int cellIndex(double v, double vMin, double vMax, int count) {
  if (v == vMax) return count - 1;
  const double cellSize = (vMax - vMin) / count;
  const double quotient = (v - vMin) / cellSize;
  if (!(quotient > -1.0 && quotient < count)) return -1;
  const int index = static_cast<int>(quotient);  // truncation toward zero
  // Rounding may carry a coordinate just inside xMax onto count.
  return index < count ? index : count - 1;
}

}  // namespace

std::optional<Cell> findCell(Location at, const GridGeometry& grid) {
  const int column = cellIndex(at.x, grid.xMin, grid.xMax, grid.ncols);
  const int row = cellIndex(at.y, grid.yMin, grid.yMax, grid.nrows);
  if (column < 0 || row < 0) return std::nullopt;
  return Cell{column, row, row * grid.ncols + column};
}

std::string outsideMessage(Location at, const GridGeometry& grid,
                           const std::string& gridPath, bool withinNodesOnly) {
  // The cell rule's band reaches one cell beyond the minimum edge.
  auto axis = [withinNodesOnly](double vMin, double vMax, int count) {
    if (withinNodesOnly) return messageNumber(vMin) + " and " + messageNumber(vMax) + " (both included)";
    return messageNumber(vMin - (vMax - vMin) / count) + " (excluded) and " +
           messageNumber(vMax) + " (included)";
  };
  return "the location (" + messageNumber(at.x) + ", " + messageNumber(at.y) +
         ") lies outside the grid of " + gridPath + ": X must lie between " +
         axis(grid.xMin, grid.xMax, grid.ncols) + ", Y between " +
         axis(grid.yMin, grid.yMax, grid.nrows);
}

}  // namespace borehole
