#include "model/section/surface_map.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/column/column.h"

namespace borehole {

long SurfaceNodes::entryOf(int32_t node) const {
  const auto it = std::lower_bound(nodes.begin(), nodes.end(), node);
  if (it == nodes.end() || *it != node) return -1;
  return it - nodes.begin();
}

SurfaceNodes readSurface(const Project& project, const SurfaceNodesFor& nodesFor,
                         ReadBuffers& buffers, const SurfaceParts& parts) {
  Project first = project;
  first.slices.resize(std::min<std::size_t>(first.slices.size(), 1));
  SurfaceNodes surface;
  std::vector<int32_t> kept;
  int64_t count = -1;
  int64_t from = 0;  // the first node of the reading at hand
  // Every node is read for the extremes, a part at a time, so that a
  // reading holds a part, not the grid; a larger grid than parts.exactUpTo
  // is read at the map's nodes alone.
  for (;;) {
    // No node is one the column's method reads: the reading then neither
    // refuses a value that is not finite nor warns of a field without a
    // number.
    const NodesOn nodesOn = [&](const GridLattice& lattice) {
      if (count < 0) {
        count = lattice.nodeCount();
        kept = nodesFor(lattice);
        surface.exact = count <= parts.exactUpTo;
      }
      WantedNodes wanted;
      if (surface.exact) {
        const int64_t to = std::min(count, from + parts.part);
        for (int64_t n = from; n < to; ++n) wanted.nodes.push_back(static_cast<int32_t>(n));
      } else {
        wanted.nodes = kept;
      }
      wanted.used.assign(wanted.nodes.size(), 0);
      return wanted;
    };
    Borehole read = readBoreholeAt(first, nodesOn, Method::cell, buffers);
    if (read.slices.empty()) return surface;
    const SliceGrid& grid = read.slices[0];
    surface.lattice = grid.lattice;
    // The kept nodes of this reading, in order: the readings run up the
    // grid, and kept is ascending.
    auto next = std::lower_bound(kept.begin(), kept.end(), static_cast<int32_t>(from));
    for (std::size_t i = 0; i < grid.nodes.size(); ++i) {
      const double z = grid.values[i];
      const bool blank = grid.blank[i] != 0 || !std::isfinite(z);
      if (!blank) {
        surface.low = surface.anyValue ? std::min(surface.low, z) : z;
        surface.high = surface.anyValue ? std::max(surface.high, z) : z;
        surface.anyValue = true;
      }
      if (next != kept.end() && *next == grid.nodes[i]) {
        surface.nodes.push_back(*next++);
        surface.values.push_back(z);
        surface.blank.push_back(blank ? 1 : 0);
      }
    }
    from += parts.part;
    if (!surface.exact || from >= count) return surface;
  }
}

}  // namespace borehole
