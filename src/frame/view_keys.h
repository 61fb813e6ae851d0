// The column window's keys as data: where an arrow key takes the location
// and what PageUp and PageDown make of the vertical scale. The window binds
// the keys; this unit only says where they lead.
#pragma once

#include "core/lattice.h"

namespace borehole {

enum class ViewKey { left, right, down, up, pageUp, pageDown };

// What the window shows: the column at a map location, at a vertical scale
// (value units per drawing unit).
struct View {
  Location at;
  double verticalScale = 1;
};

// The node spacing of grid along its own axes, u then v: (xMax - xMin) /
// (ncols - 1) and (yMax - yMin) / (nrows - 1). An axis of one node takes
// its pixel size on a raster, else the other axis's spacing (the cell rule
// gives such an axis the same size). grid passes checkLattice.
Location nodeSpacing(const GridLattice& grid);

// The view after key, on grid (slice 0's lattice, passing checkLattice):
// the arrows move the location north, south, east or west on the map,
// whatever way the grid's own axes run, by nodes node spacings (1, or 10
// with Shift): Right and Left by the spacing along the grid's u axis (its
// columns), Up and Down by the spacing along its v axis (its rows). The
// scale stays. PageUp halves the scale and PageDown doubles it, keeping the
// location, except that a scale that would become 0 or infinite stays as it
// is (the frame draws neither). Whether the grids hold the new location is
// the caller's to judge.
View viewAfter(const View& view, ViewKey key, const GridLattice& grid, int nodes = 1);

// The node count Shift with an arrow moves by.
constexpr int kShiftNodes = 10;

}  // namespace borehole
