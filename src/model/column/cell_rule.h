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
// On a node-registered lattice with axes of its own, a coordinate within
// axesTolerance of the nodes' first or last line is taken as on that line
// (onEdges), so that a location placed on a node by the rotation's
// arithmetic reads as that node.
//
// Anything not finite: none. Never an index outside the lattice, whatever
// the input.
std::optional<Cell> findCell(Location at, const GridLattice& grid);

// How far a coordinate in a lattice's own axes may lie from a node line and
// still be taken as on it: the rounding that the rotation's arithmetic
// leaves, on both sides of it, in a location placed on a node (a file's
// XORI + i·XINC·cos ROT − j·YINC·sin ROT, ...) and taken back into the
// grid's axes. 16 machine epsilons (2^-48, about 3.6e-15) of the lattice's
// scale: the larger of |xOrigin| and |yOrigin|, plus the largest |u| and the
// largest |v| of its extent, which bound every coordinate that arithmetic
// meets; at most 1/1024 of a node spacing, so that it never moves a
// location by a share of a cell that matters. Each of the few roundings
// there (the node's map coordinates, the differences to the origin, the
// products with the cosine and sine, which two programs may round a
// radian apart) is within an epsilon or two of that scale; over random
// lattices and rotations within ±360° the error stays below 6 epsilons.
// 0 on a lattice without axes of its own, whose locations are the map's
// own numbers, bit for bit, and on a raster, whose nodes lie at pixel
// centres, away from its edges.
double axesTolerance(const GridLattice& grid);

// at (in the lattice's own axes) with each coordinate that lies within
// axesTolerance of the nodes' first or last line (xMin, xMax; yMin, yMax)
// put exactly on it; at itself where the tolerance is 0.
Location onEdges(Location at, const GridLattice& grid);

// The message for a location findCell refuses, at given on the map: the
// location, the grid, and the X and Y ranges accepted (a raster's edges
// beyond the largest double written as the numbers they are).
// withinNodesOnly: the ranges of an interpolation, the nodes' extent, edges
// included. On a lattice with axes of its own: its rotation, where the
// location lies in those axes, and the ranges accepted along each.
std::string outsideMessage(Location at, const GridLattice& grid,
                           const std::string& gridPath, bool withinNodesOnly = false);

}  // namespace borehole
