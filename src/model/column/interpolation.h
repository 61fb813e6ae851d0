// Readings of a grid at a location besides the cell's node: the four nodes
// around it, the value interpolated between them, and the band their values
// span.
#pragma once

#include <array>
#include <optional>
#include <utility>

#include "model/column/cell_rule.h"

namespace borehole {

// How a slice's value at a location is taken: the node of the cell that
// holds it (the window's rule), or interpolated from the four nodes around
// it.
enum class Method { cell, bilinear };

// The four nodes around a location by the node positions (node j at xMin +
// j * (xMax - xMin) / (ncols - 1)): the pair of columns and the pair of rows
// that enclose it, the nearest pair at the grid's edge or beyond it. Nodes
// are listed (j0, i0), (j1, i0), (j0, i1), (j1, i1); fx and fy (0...1) place
// the location between the pairs. A grid of one column (row) has j0 == j1
// (i0 == i1) and fx (fy) 0. Every index lies on the lattice, whatever the
// location.
struct Corners {
  std::array<int, 4> nodes;
  double fx, fy;
};
// at lies in the lattice's own axes, as findCell's does; a coordinate
// within axesTolerance of a node line lies on it (fx or fy 0 or 1).
Corners findCorners(Location at, const GridLattice& grid);

// Whether the location lies within the nodes' extent, edges included: where
// interpolation is defined. Along an axis of one node at a single value, the
// band that the cell rule gives it. A coordinate within axesTolerance of an
// edge lies on it (onEdges).
bool withinNodes(Location at, const GridLattice& grid);

// Where a map location falls on a lattice by the method: the cell that
// holds it (findCell) and the four nodes around it (findCorners), both in
// the lattice's own axes (inGridAxes); none where the cell rule refuses it,
// or for bilinear where it lies outside the nodes (withinNodes). The one
// test of whether a lattice holds a map location: the log's columns, the
// window's and the map window's clicks take it.
struct Place {
  Cell cell;
  Corners corners;
};
std::optional<Place> placeOn(Location at, const GridLattice& lattice, Method method);

// The bilinear interpolation of the four corner values; exact at a node.
double bilinear(const std::array<double, 4>& v, double fx, double fy);

// The lowest and highest of values, none when any of them is missing
// (blank, or not finite).
std::optional<std::pair<double, double>> spanOf(const std::array<double, 4>& values,
                                                const std::array<bool, 4>& missing);

}  // namespace borehole
