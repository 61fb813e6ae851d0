// The geometry every unit speaks: a map location, a grid's lattice of
// nodes, and the cell of a lattice that holds a location. The rules that
// place a location on a lattice live in model/cell_rule.h; readers make
// lattices and check them here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace borehole {

// A point of the map, in the grids' map units.
struct Location {
  double x = 0, y = 0;
};

// A node of a lattice, found for a location by the cell or pixel rule.
struct Cell {
  int column = 0, row = 0;
  int nodeIndex = 0;  // its lattice's nodeIndex(column, row)
};

// Where a grid's values stand.
enum class Registration {
  node,   // on the nodes; the extent runs from the first node to the last
  pixel,  // at the centres of pixels that tile the raster
};

// A lattice's own axes, where they are not the map's: a map location
// (x, y) lies at u = uFromX * dx + uFromY * dy, v = vFromX * dx + vFromY * dy
// in them, dx = x - xOrigin, dy = y - yOrigin. Any invertible matrix: a
// raster's may shear or mirror. rotation (degrees, anticlockwise from the
// map's X axis to u) and rowsReversed (the file's rows run toward the
// grid's -Y) are kept only for messages.
struct GridAxes {
  double xOrigin = 0, yOrigin = 0;
  double uFromX = 1, uFromY = 0, vFromX = 0, vFromY = 1;
  double rotation = 0;
  bool rowsReversed = false;
};
bool operator==(const GridAxes& a, const GridAxes& b);

// The axes of a grid rotated by degrees (anticlockwise, about its origin),
// whose v runs along its rows' own direction: against the rotated Y where
// rowsReversed. A rotation that is a multiple of 90 degrees (as 90, -90,
// 450) takes exact sines and cosines (0, 1, -1), so that a location on a
// node by the rotation's arithmetic lands on it.
GridAxes rotatedAxes(double xOrigin, double yOrigin, double degrees, bool rowsReversed);

// ncols x nrows nodes, numbered row by row (nodeIndex); row 0 lies at yMin,
// column 0 at xMin. xMin/xMax are the X of the first and the last node
// column (pixel centres for a raster), yMin/yMax the Y of the first and the
// last row. A raster's pixels are pixelWidth x pixelHeight (both > 0), so
// it covers xMin - pixelWidth / 2 ... xMax + pixelWidth / 2; node-
// registered grids leave both 0.
//
// Where axes are given, every coordinate above is one of those axes (u for
// X, v for Y), the rules that place a location work on its inGridAxes, and
// the lattice never equals one without them.
struct GridLattice {
  int32_t ncols = 0, nrows = 0;
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  Registration registration = Registration::node;
  double pixelWidth = 0, pixelHeight = 0;
  std::optional<GridAxes> axes = std::nullopt;  // none: the map's own axes

  int64_t nodeCount() const { return int64_t{ncols} * nrows; }
  // The index of the node at column and row, as readers and the model
  // number the nodes: row * ncols + column, rows from yMin, each from xMin.
  // Both lie within the lattice, whose checked node count keeps it in range.
  int32_t nodeIndex(int32_t column, int32_t row) const { return row * ncols + column; }
};
bool operator==(const GridLattice& a, const GridLattice& b);
inline bool operator!=(const GridLattice& a, const GridLattice& b) { return !(a == b); }

// The location in the lattice's own axes, (u, v); the location itself,
// bit for bit, on a lattice without axes.
Location inGridAxes(Location at, const GridLattice& lattice);

// Refuses, as InputError(path, line, ...), a lattice that cannot locate
// anything: counts below 1 or a node count beyond the 32-bit range; an
// extent, span or cell size that is not finite; a node-registered axis of
// several nodes whose first and last node coincide; a grid whose extent is a
// single point; pixel sizes that are not finite and positive. A node-
// registered axis of one node may have its first and last value equal
// (one row, one column): the cell rule gives it a size of its own. Axes
// whose origin or matrix is not finite, or whose matrix is singular.
void checkLattice(const GridLattice& lattice, const std::string& path, int line = 0);

}  // namespace borehole
