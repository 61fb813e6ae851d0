#include "model/cell_rule.h"

#include <cmath>

namespace borehole {
namespace {

// The size of a node-registered axis's cells; an axis of one node at a
// single value borrows the other axis's.
double cellSize(double vMin, double vMax, int count, double otherMin, double otherMax,
                int otherCount) {
  if (vMin == vMax && count == 1) return std::fabs(otherMax - otherMin) / otherCount;
  return (vMax - vMin) / count;
}

// The cell index along one node-registered axis, or -1 when outside.
int cellIndex(double v, double vMin, double vMax, int count, double size) {
  if (!std::isfinite(v)) return -1;
  if (vMin == vMax) {
    // One node at a single value: one cell each side of it.
    return std::fabs(v - vMin) < size ? 0 : -1;
  }
  if (v == vMax) return count - 1;
  const double quotient = (v - vMin) / size;
  // Written so that NaN fails too: only a quotient in (-1, count) is cast.
  if (!(quotient > -1.0 && quotient < count)) return -1;
  const int index = static_cast<int>(quotient);  // truncation toward zero
  // Rounding may carry a coordinate just inside xMax onto count.
  return index < count ? index : count - 1;
}

// The pixel index along one axis from the raster's low edge, or -1.
int pixelIndex(double v, double edge, double size, int count) {
  const double quotient = std::floor((v - edge) / size);
  if (!(quotient >= 0.0 && quotient < count)) return -1;
  return static_cast<int>(quotient);
}

}  // namespace

std::optional<Cell> findCell(Location at, const GridLattice& g) {
  int column = -1, row = -1;
  if (g.registration == Registration::pixel) {
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) return std::nullopt;
    column = pixelIndex(at.x, g.xMin - g.pixelWidth / 2, g.pixelWidth, g.ncols);
    // Rows are counted from the top edge, as the raster stores them.
    const int fromTop = pixelIndex(-at.y, -(g.yMax + g.pixelHeight / 2), g.pixelHeight, g.nrows);
    if (fromTop >= 0) row = g.nrows - 1 - fromTop;
  } else {
    const double width = cellSize(g.xMin, g.xMax, g.ncols, g.yMin, g.yMax, g.nrows);
    const double height = cellSize(g.yMin, g.yMax, g.nrows, g.xMin, g.xMax, g.ncols);
    column = cellIndex(at.x, g.xMin, g.xMax, g.ncols, width);
    row = cellIndex(at.y, g.yMin, g.yMax, g.nrows, height);
  }
  if (column < 0 || row < 0) return std::nullopt;
  return Cell{column, row, g.nodeIndex(column, row)};
}

std::string outsideMessage(Location at, const GridLattice& g, const std::string& gridPath,
                           bool withinNodesOnly) {
  auto axis = [&](double vMin, double vMax, int count, double otherMin, double otherMax,
                  int otherCount, double pixel) {
    const double low = std::fmin(vMin, vMax), high = std::fmax(vMin, vMax);
    if (withinNodesOnly) {
      return messageNumber(low) + " and " + messageNumber(high) + " (both included)";
    }
    if (g.registration == Registration::pixel) {
      return messageNumber(low - pixel / 2) + " (included) and " +
             messageNumber(high + pixel / 2) + " (excluded)";
    }
    const double size = cellSize(vMin, vMax, count, otherMin, otherMax, otherCount);
    if (vMin == vMax) {
      return messageNumber(vMin - size) + " and " + messageNumber(vMin + size) +
             " (both excluded)";
    }
    // The cell rule's band reaches one cell beyond the first node.
    return messageNumber(vMin - size) + " (excluded) and " + messageNumber(vMax) +
           " (included)";
  };
  return "the location " + pointText(at) + " lies outside the grid of " + gridPath +
         ": X must lie between " +
         axis(g.xMin, g.xMax, g.ncols, g.yMin, g.yMax, g.nrows, g.pixelWidth) +
         ", Y between " +
         axis(g.yMin, g.yMax, g.nrows, g.xMin, g.xMax, g.ncols, g.pixelHeight);
}

}  // namespace borehole
