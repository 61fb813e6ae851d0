// Where a map location falls on a grid's lattice: the cell rule of node-
// registered grids, the pixel rule of rasters, and the words for a location
// that falls outside.
#pragma once

#include <optional>
#include <string>

#include "core/lattice.h"
#include "core/text_format.h"

namespace borehole {

// The node whose cell holds (x, y), or none. (x, y) lies in the lattice's
// own axes (inGridAxes), the map's where it has none; so do the locations
// of every rule that places one on a lattice (findCorners, withinNodes).
//
// Node-registered lattices: the extent is cut into ncols x nrows equal
// cells (cell width (xMax - xMin) / ncols, not / (ncols - 1)); the column
// is (x - xMin) / cell width truncated toward zero, the row likewise.
// Accepted where that quotient lies strictly between -1 and ncols (so the
// band just below xMin gives column 0) and exactly on the xMax edge (the
// last column). An axis of one node whose first and last value coincide
// (a single row or column) borrows the other axis's cell size and holds
// the locations within one such cell of its node, on either side.
//
// Pixel lattices: the pixel that holds the location, the raster's left and
// top edges included, its right and bottom edges excluded, each pixel's
// edges as doubles deciding a location on or beside them; a raster whose
// edges lie beyond the largest double holds the locations up to it.
//
// Anything not finite: none. Never an index outside the lattice, whatever
// the input.
std::optional<Cell> findCell(Location at, const GridLattice& grid);

// The message for a location findCell refuses, at given on the map: the
// location, the grid, and the X and Y ranges accepted (a raster's edges
// beyond the largest double written as the numbers they are).
// withinNodesOnly: the ranges of an interpolation, the nodes' extent, edges
// included. On a lattice with axes of its own: its rotation, where the
// location lies in those axes, and the ranges accepted along each.
std::string outsideMessage(Location at, const GridLattice& grid,
                           const std::string& gridPath, bool withinNodesOnly = false);

}  // namespace borehole
