#include "model/surface_map.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/column.h"

namespace borehole {

long SurfaceNodes::entryOf(int32_t node) const {
  const auto it = std::lower_bound(nodes.begin(), nodes.end(), node);
  if (it == nodes.end() || *it != node) return -1;
  return it - nodes.begin();
}

SurfaceNodes readSurface(const Project& project, const SurfaceNodesFor& nodesFor,
                         ReadBuffers& buffers) {
  Project first = project;
  first.slices.resize(std::min<std::size_t>(first.slices.size(), 1));
  // No node is one the column's method reads: the reading then neither
  // refuses a value that is not finite nor warns of a field without a number.
  std::vector<int32_t> kept;
  const NodesOn nodesOn = [&nodesFor, &kept](const GridLattice& lattice) {
    kept = nodesFor(lattice);
    // Every node, for the surface's true extremes: the map's own nodes
    // are one a pixel, and would miss a peak between them.
    WantedNodes wanted;
    wanted.nodes.resize(static_cast<std::size_t>(lattice.nodeCount()));
    for (std::size_t i = 0; i < wanted.nodes.size(); ++i) {
      wanted.nodes[i] = static_cast<int32_t>(i);
    }
    wanted.used.assign(wanted.nodes.size(), 0);
    return wanted;
  };
  Borehole read = readBoreholeAt(first, nodesOn, Method::cell, buffers);
  SurfaceNodes surface;
  if (read.slices.empty()) return surface;
  SliceGrid& grid = read.slices[0];
  surface.lattice = grid.lattice;
  for (std::size_t i = 0; i < grid.values.size(); ++i) {
    const double z = grid.values[i];
    if (grid.blank[i] || !std::isfinite(z)) continue;
    surface.low = surface.anyValue ? std::min(surface.low, z) : z;
    surface.high = surface.anyValue ? std::max(surface.high, z) : z;
    surface.anyValue = true;
  }
  // Every node was read, node n at entry n.
  surface.nodes = std::move(kept);
  surface.values.reserve(surface.nodes.size());
  surface.blank.reserve(surface.nodes.size());
  for (const int32_t n : surface.nodes) {
    const double z = grid.values[static_cast<std::size_t>(n)];
    surface.values.push_back(z);
    surface.blank.push_back(grid.blank[static_cast<std::size_t>(n)] || !std::isfinite(z));
  }
  return surface;
}

}  // namespace borehole
