// Slice 0's surface as a map reads it: every node of its grid for the
// surface's extremes, keeping the values of the nodes the map asks for
// once it knows the lattice; nothing of the other slices.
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
  // Whether low and high are of every node; else (a grid of more than
  // kExactSurface nodes) of the nodes read.
  bool exact = true;

  // The entry of node in nodes, or -1 when it was not read.
  long entryOf(int32_t node) const;
};

// The nodes wanted on a lattice: ascending without repeats, each within it.
using SurfaceNodesFor = std::function<std::vector<int32_t>(const GridLattice& lattice)>;

// The nodes a reading of the surface holds at a time (some 42 bytes a node),
// and the most nodes whose extremes are found over all of them.
constexpr int64_t kSurfacePart = int64_t{1} << 20;
constexpr int64_t kExactSurface = 16 * kSurfacePart;

// Reads slice 0's grid of project, every node of it for the extremes (in
// parts of kSurfacePart nodes, each a reading of its own: up to 16 on the
// largest grid read whole), keeping the nodes nodesFor gives for its
// lattice. A grid of more nodes is read once, at those nodes alone. A value
// that is not finite is taken as blank, and a field that holds no number
// reads 0, unsaid: the map only shows them. Throws
// InputError, naming the grid and the slice, for a grid that cannot be
// opened or read, that no reader takes, or whose lattice cannot locate
// anything.
struct SurfaceParts {
  int64_t part = kSurfacePart;        // the nodes of a reading
  int64_t exactUpTo = kExactSurface;  // the most nodes read whole
};
SurfaceNodes readSurface(const Project& project, const SurfaceNodesFor& nodesFor,
                         ReadBuffers& buffers, const SurfaceParts& parts = {});

}  // namespace borehole
