// The borehole column: which grid node holds a map location, and every
// slice's value there.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "input/get_grid.h"
#include "model/slice_table.h"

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
  int node = 0;  // row * ncols + column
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
// fixes the geometry, and the X and Y ranges accepted.
std::string outsideMessage(Location at, const GridGeometry& grid,
                           const std::string& gridPath);

// Grids of this format mark a missing node with 1.70141e38; a value at or
// above it is blank.
constexpr double kBlankValue = 1.70141e38;
inline bool isBlank(double value) { return value >= kBlankValue; }

// Reads the slices' grids and takes each slice's value at given nodes. Slice
// 0's grid is read first and fixes the geometry; every grid is read once,
// whatever the number of nodes asked for, and only the values asked for are
// kept. Errors are InputErrors that name the grid and the slice that lists
// it.
class ColumnExtractor {
public:
  // Reads slice 0's grid. Refuses a grid of no columns or rows, or one with
  // xMax == xMin or yMax == yMin.
  ColumnExtractor(const SliceTable& table, getGRID& reader);

  const GridGeometry& geometry() const { return geometry_; }
  int points_per_slice() const { return pointsPerSlice_; }

  // values[k][i]: slice k's value at nodes[i], k in project order. Reads the
  // other slices' grids. Refuses a grid whose column or row count differs
  // from slice 0's, and a value at a node asked for that is not finite.
  std::vector<std::vector<double>> valuesAt(const std::vector<int>& nodes);

private:
  void readSlice(int k);
  void takeValues(int k, const std::vector<int>& nodes,
                  std::vector<double>& out) const;
  std::string sliceLabel(int k) const;

  const SliceTable& table_;
  getGRID& reader_;
  GridGeometry geometry_;
  int pointsPerSlice_ = 0;
};

// One location's column: its cell (none when outside the grid) and, when
// inside, zValue[k] for every slice k.
struct LocationColumn {
  Location at;
  std::optional<Cell> cell;
  std::vector<double> zValue;
};

// Every location's column, in the order given, and the geometry that
// located them.
struct Borehole {
  GridGeometry geometry;
  int points_per_slice = 0;
  std::vector<LocationColumn> columns;
};

// Reads every grid once, however many locations are given.
Borehole extractColumns(const SliceTable& table, getGRID& reader,
                        const std::vector<Location>& at);

}  // namespace borehole
