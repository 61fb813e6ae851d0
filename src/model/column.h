// The borehole column: which grid node holds a map location, and every
// slice's value there.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "input/get_grid.h"
#include "model/geometry.h"
#include "model/reading.h"
#include "model/slice_table.h"

namespace borehole {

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
  // from slice 0's, and a value that is not finite at a node whose used
  // entry is true.
  std::vector<std::vector<double>> valuesAt(const std::vector<int>& nodes,
                                            const std::vector<bool>& used);

private:
  void readSlice(int k);
  void takeValues(int k, const std::vector<int>& nodes,
                  const std::vector<bool>& used, std::vector<double>& out) const;
  std::string sliceLabel(int k) const;

  const SliceTable& table_;
  getGRID& reader_;
  GridGeometry geometry_;
  int pointsPerSlice_ = 0;
};

// One location's column: its cell (none when outside the grid, as the
// method judges it) and, when inside, zValue[k] for every slice k by the
// method (kBlankValue where an interpolation meets a blanked node), the four
// nodes around the location and their values in every slice.
struct LocationColumn {
  Location at;
  std::optional<Cell> cell;
  std::vector<double> zValue;
  std::optional<Corners> corners;
  std::vector<std::array<double, 4>> cornerValues;
};

// Every location's column, in the order given, and the geometry that
// located them.
struct Borehole {
  GridGeometry geometry;
  int points_per_slice = 0;
  std::vector<LocationColumn> columns;
};

// Reads every grid once, however many locations are given. With the
// bilinear method a location outside the nodes' extent is outside.
Borehole extractColumns(const SliceTable& table, getGRID& reader,
                        const std::vector<Location>& at,
                        Method method = Method::cell);

}  // namespace borehole
