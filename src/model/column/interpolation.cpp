#include "model/column/interpolation.h"

#include <algorithm>
#include <cmath>

namespace borehole {
namespace {

// The pair of node indices that encloses coordinate v on one axis, and
// where v lies between them. Within tolerance of a node line, v lies on it.
void enclosing(double v, double vMin, double vMax, int count, double tolerance, int& first,
               int& second, double& fraction) {
  first = second = 0;
  fraction = 0;
  if (count < 2) return;
  const double step = (vMax - vMin) / (count - 1);
  double t = (v - vMin) / step;
  if (tolerance > 0) {
    // The nearest node line, in node steps; NaN fails the comparison.
    const double line = std::nearbyint(t);
    if (std::fabs(t - line) * std::fabs(step) <= tolerance) t = line;
  }
  // Written so that NaN takes the first pair: only a value in range is cast.
  double low = std::floor(t);
  if (!(low >= 0.0)) low = 0.0;
  if (!(low <= count - 2)) low = count - 2;
  first = static_cast<int>(low);
  second = first + 1;
  const double f = t - low;
  fraction = f >= 0.0 ? std::min(f, 1.0) : 0.0;
}

bool between(double v, double a, double b) {
  return v >= std::min(a, b) && v <= std::max(a, b);
}

}  // namespace

Corners findCorners(Location at, const GridLattice& grid) {
  int j0, j1, i0, i1;
  Corners c{};
  const double tolerance = axesTolerance(grid);
  enclosing(at.x, grid.xMin, grid.xMax, grid.ncols, tolerance, j0, j1, c.fx);
  enclosing(at.y, grid.yMin, grid.yMax, grid.nrows, tolerance, i0, i1, c.fy);
  c.nodes = {grid.nodeIndex(j0, i0), grid.nodeIndex(j1, i0), grid.nodeIndex(j0, i1),
             grid.nodeIndex(j1, i1)};
  return c;
}

bool withinNodes(Location given, const GridLattice& grid) {
  const Location at = onEdges(given, grid);
  if (grid.registration == Registration::node &&
      (grid.xMin == grid.xMax || grid.yMin == grid.yMax)) {
    // A single row or column: along it the nodes' extent, across it the
    // cell rule's band.
    const bool x = grid.xMin == grid.xMax || between(at.x, grid.xMin, grid.xMax);
    const bool y = grid.yMin == grid.yMax || between(at.y, grid.yMin, grid.yMax);
    return x && y && findCell(at, grid).has_value();
  }
  return between(at.x, grid.xMin, grid.xMax) && between(at.y, grid.yMin, grid.yMax);
}

std::optional<Place> placeOn(Location at, const GridLattice& lattice, Method method) {
  // Every rule places the location in the lattice's own axes.
  const Location local = inGridAxes(at, lattice);
  const auto cell = findCell(local, lattice);
  if (!cell) return std::nullopt;
  if (method == Method::bilinear && !withinNodes(local, lattice)) return std::nullopt;
  return Place{*cell, findCorners(local, lattice)};
}

double bilinear(const std::array<double, 4>& v, double fx, double fy) {
  // Weights that are 0 drop their node, so a node's own value comes back
  // exactly.
  double sum = 0;
  const double w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
  for (int k = 0; k < 4; ++k) {
    if (w[k] != 0) sum += w[k] * v[static_cast<std::size_t>(k)];
  }
  return sum;
}

std::optional<std::pair<double, double>> spanOf(const std::array<double, 4>& values,
                                                const std::array<bool, 4>& missing) {
  for (std::size_t k = 0; k < 4; ++k) {
    if (missing[k] || !std::isfinite(values[k])) return std::nullopt;
  }
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  return std::make_pair(*low, *high);
}

}  // namespace borehole
