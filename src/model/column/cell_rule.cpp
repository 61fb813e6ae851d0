#include "model/column/cell_rule.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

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

// The pixel along one axis that holds v, counted from the low edge, or -1.
// Pixel i runs from edge(i) to edge(i + 1); its low edge is its own, or
// its high edge where highIncluded. The quotient only guesses the pixel:
// where it rounds across an edge, a comparison with the edge decides.
int pixelIndex(double v, double firstCentre, double size, int count, bool highIncluded) {
  // Halved where the raster reaches beyond the largest double, so that its
  // edges stay numbers. Halving is exact but for subnormal numbers, far
  // below anything so large a raster tells apart.
  const double low = firstCentre - size / 2;
  const double scale = std::isfinite(low) && std::isfinite(low + count * size) ? 1 : 0.5;
  const double at = v * scale, first = firstCentre * scale - size * (scale / 2),
               step = size * scale;
  auto below = [&](double i) {  // whether v lies below pixel i
    const double edge = first + i * step;
    return highIncluded ? at <= edge : at < edge;
  };
  double i = std::floor((at - first) / step);
  if (!(i >= -1 && i <= count)) return -1;  // NaN too
  if (below(i)) {
    i -= 1;
  } else if (!below(i + 1)) {
    i += 1;
  }
  if (!(i >= 0 && i < count) || below(i) || !below(i + 1)) return -1;
  return static_cast<int>(i);
}

// An edge of a raster, half a pixel beyond its first or last centre, for a
// message; one beyond the largest double is written from a wider type.
std::string edgeText(double centre, double halfPixel) {
  const double edge = centre + halfPixel;
  if (std::isfinite(edge)) return messageNumber(edge);
  char text[32];
  std::snprintf(text, sizeof text, "%.10Lg",
                static_cast<long double>(centre) + static_cast<long double>(halfPixel));
  return text;
}

}  // namespace

double axesTolerance(const GridLattice& g) {
  if (!g.axes || g.registration != Registration::node) return 0;
  const GridAxes& a = *g.axes;
  const double scale = std::max(std::fabs(a.xOrigin), std::fabs(a.yOrigin)) +
                       std::max(std::fabs(g.xMin), std::fabs(g.xMax)) +
                       std::max(std::fabs(g.yMin), std::fabs(g.yMax));
  double tolerance = 16 * DBL_EPSILON * scale;
  auto spacingCap = [&tolerance](double vMin, double vMax, int count) {
    if (count > 1) tolerance = std::min(tolerance, std::fabs(vMax - vMin) / (count - 1) / 1024);
  };
  spacingCap(g.xMin, g.xMax, g.ncols);
  spacingCap(g.yMin, g.yMax, g.nrows);
  // A scale beyond the largest double on a lattice of one node each way.
  return std::isfinite(tolerance) ? tolerance : 0;
}

namespace {

double onEdge(double v, double vMin, double vMax, double tolerance) {
  // NaN and infinities fail both comparisons and stay as they are.
  if (std::fabs(v - vMin) <= tolerance) return vMin;
  if (std::fabs(v - vMax) <= tolerance) return vMax;
  return v;
}

}  // namespace

Location onEdges(Location at, const GridLattice& g) {
  const double tolerance = axesTolerance(g);
  if (!(tolerance > 0)) return at;
  return {onEdge(at.x, g.xMin, g.xMax, tolerance), onEdge(at.y, g.yMin, g.yMax, tolerance)};
}

std::optional<Cell> findCell(Location given, const GridLattice& g) {
  const Location at = onEdges(given, g);
  int column = -1, row = -1;
  if (g.registration == Registration::pixel) {
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) return std::nullopt;
    // The raster's left and top edges hold their pixels' locations, as its
    // first column and row (from the top) begin there.
    column = pixelIndex(at.x, g.xMin, g.pixelWidth, g.ncols, false);
    row = pixelIndex(at.y, g.yMin, g.pixelHeight, g.nrows, true);
  } else {
    const double width = cellSize(g.xMin, g.xMax, g.ncols, g.yMin, g.yMax, g.nrows);
    const double height = cellSize(g.yMin, g.yMax, g.nrows, g.xMin, g.xMax, g.ncols);
    column = cellIndex(at.x, g.xMin, g.xMax, g.ncols, width);
    row = cellIndex(at.y, g.yMin, g.yMax, g.nrows, height);
  }
  if (column < 0 || row < 0) return std::nullopt;
  return Cell{column, row, g.nodeIndex(column, row)};
}

namespace {

// The message of a lattice with axes of its own: each range as low … high,
// each end marked where the rule excludes or includes it alone.
std::string outsideInAxes(Location at, const GridLattice& g, const std::string& gridPath,
                          bool withinNodesOnly) {
  auto axis = [&](double vMin, double vMax, int count, double otherMin, double otherMax,
                  int otherCount, double pixel, bool highIncluded) {
    const double low = std::fmin(vMin, vMax), high = std::fmax(vMin, vMax);
    const bool node = g.registration == Registration::node;
    const double size = cellSize(vMin, vMax, count, otherMin, otherMax, otherCount);
    if (node && vMin == vMax) {
      // Across a single row or column, both rules take the cell rule's band.
      return messageNumber(vMin - size) + " (excluded) … " + messageNumber(vMin + size) +
             " (excluded)";
    }
    if (withinNodesOnly) return messageNumber(low) + " … " + messageNumber(high);
    if (!node) {
      return edgeText(low, -pixel / 2) + (highIncluded ? " (excluded) … " : " (included) … ") +
             edgeText(high, pixel / 2) + (highIncluded ? " (included)" : " (excluded)");
    }
    return messageNumber(vMin - size) + " (excluded) … " + messageNumber(vMax) + " (included)";
  };
  const GridAxes& a = *g.axes;
  return "the location " + pointText(at) + " lies outside the grid of " + gridPath +
         " (rotated " + messageNumber(a.rotation) + "°" +
         (a.rowsReversed ? ", rows toward -Y" : "") + "): in the grid's axes it lies at " +
         pointText(inGridAxes(at, g)) + ", which must lie within " +
         axis(g.xMin, g.xMax, g.ncols, g.yMin, g.yMax, g.nrows, g.pixelWidth, false) +
         " and " + axis(g.yMin, g.yMax, g.nrows, g.xMin, g.xMax, g.ncols, g.pixelHeight, true);
}

}  // namespace

std::string outsideMessage(Location at, const GridLattice& g, const std::string& gridPath,
                           bool withinNodesOnly) {
  if (g.axes) return outsideInAxes(at, g, gridPath, withinNodesOnly);
  auto axis = [&](double vMin, double vMax, int count, double otherMin, double otherMax,
                  int otherCount, double pixel, bool highIncluded) {
    const double low = std::fmin(vMin, vMax), high = std::fmax(vMin, vMax);
    if (withinNodesOnly) {
      return messageNumber(low) + " and " + messageNumber(high) + " (both included)";
    }
    if (g.registration == Registration::pixel) {
      return edgeText(low, -pixel / 2) + (highIncluded ? " (excluded) and " : " (included) and ") +
             edgeText(high, pixel / 2) + (highIncluded ? " (included)" : " (excluded)");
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
         axis(g.xMin, g.xMax, g.ncols, g.yMin, g.yMax, g.nrows, g.pixelWidth, false) +
         ", Y between " +
         axis(g.yMin, g.yMax, g.nrows, g.xMin, g.xMax, g.ncols, g.pixelHeight, true);
}

}  // namespace borehole
