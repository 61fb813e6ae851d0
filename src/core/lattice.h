// The geometry every unit speaks: a map location, a grid's lattice of
// nodes, and the cell of a lattice that holds a location. The rules that
// place a location on a lattice live in model/cell_rule.h; readers make
// lattices and check them here.
#pragma once

#include <cstdint>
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

// ncols x nrows nodes, numbered row by row (nodeIndex); row 0 lies at yMin,
// column 0 at xMin. xMin/xMax are the X of the first and the last node
// column (pixel centres for a raster), yMin/yMax the Y of the first and the
// last row. A raster's pixels are pixelWidth x pixelHeight (both > 0), so
// it covers xMin - pixelWidth / 2 ... xMax + pixelWidth / 2; node-
// registered grids leave both 0.
struct GridLattice {
  int32_t ncols = 0, nrows = 0;
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  Registration registration = Registration::node;
  double pixelWidth = 0, pixelHeight = 0;

  int64_t nodeCount() const { return int64_t{ncols} * nrows; }
  // The index of the node at column and row, as readers and the model
  // number the nodes: row * ncols + column, rows from yMin, each from xMin.
  // Both lie within the lattice, whose checked node count keeps it in range.
  int32_t nodeIndex(int32_t column, int32_t row) const { return row * ncols + column; }
};
bool operator==(const GridLattice& a, const GridLattice& b);
inline bool operator!=(const GridLattice& a, const GridLattice& b) { return !(a == b); }

// Refuses, as InputError(path, line, ...), a lattice that cannot locate
// anything: counts below 1 or a node count beyond the 32-bit range; an
// extent, span or cell size that is not finite; a node-registered axis of
// several nodes whose first and last node coincide; a grid whose extent is a
// single point; pixel sizes that are not finite and positive. A node-
// registered axis of one node may have its first and last value equal
// (one row, one column): the cell rule gives it a size of its own.
void checkLattice(const GridLattice& lattice, const std::string& path, int line = 0);

}  // namespace borehole
