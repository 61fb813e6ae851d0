// Slice 0's surface as a map reads it: its grid read once, in one pass over
// all its nodes, keeping the values of the nodes the map asks for once it
// knows the lattice and the surface's extremes; nothing of the other
// slices.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/lattice.h"
#include "grid/read_buffers.h"
#include "project/project.h"

namespace borehole {

struct SurfaceNodes {
  GridLattice lattice;
  std::vector<int32_t> nodes;   // as asked for: ascending without repeats
  std::vector<double> values;   // each node's value as the grid holds it
  std::vector<uint8_t> blank;   // blank by the format's rule, or not finite
  // The lowest and the highest value of all the grid's nodes that are not
  // blank, read in the same pass; anyValue false (and both 0) when every
  // node is blank.
  double low = 0, high = 0;
  bool anyValue = false;

  // The entry of node in nodes, or -1 when it was not read.
  long entryOf(int32_t node) const;
};

// The nodes wanted on a lattice: ascending without repeats, each within it.
using SurfaceNodesFor = std::function<std::vector<int32_t>(const GridLattice& lattice)>;

// Reads slice 0's grid of project once, every node of it for the extremes,
// keeping the nodes nodesFor gives for its lattice. For that one pass the
// reading holds every node for a moment (about 42 bytes a node). A value
// that is not finite is taken as blank, and a field that holds no number
// reads 0, unsaid: the map only shows them. Throws
// InputError, naming the grid and the slice, for a grid that cannot be
// opened or read, that no reader takes, or whose lattice cannot locate
// anything.
SurfaceNodes readSurface(const Project& project, const SurfaceNodesFor& nodesFor,
                         ReadBuffers& buffers);

}  // namespace borehole
