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
  const NodesOn nodesOn = [&nodesFor](const GridLattice& lattice) {
    WantedNodes wanted;
    wanted.nodes = nodesFor(lattice);
    wanted.used.assign(wanted.nodes.size(), 0);
    return wanted;
  };
  Borehole read = readBoreholeAt(first, nodesOn, Method::cell, buffers);
  SurfaceNodes surface;
  if (read.slices.empty()) return surface;
  SliceGrid& grid = read.slices[0];
  surface.lattice = grid.lattice;
  surface.nodes = std::move(grid.nodes);
  surface.values = std::move(grid.values);
  surface.blank = std::move(grid.blank);
  for (std::size_t i = 0; i < surface.values.size(); ++i) {
    if (!std::isfinite(surface.values[i])) surface.blank[i] = 1;
  }
  return surface;
}

}  // namespace borehole
