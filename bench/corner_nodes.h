// The nodes that n benchmark locations read: the four corners of each one's
// cell on a stack_writer grid (0...10000 x 0...8000), sorted once. The
// locations are those of bench/compare, the project's own first (near the
// top edge, in the last rows of each file).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/lattice.h"

namespace borehole {

inline std::vector<int32_t> cornerNodes(int n, int cols, int rows) {
  GridLattice lattice;
  lattice.ncols = cols;
  lattice.nrows = rows;
  std::vector<int32_t> nodes;
  for (int i = 0; i < n; ++i) {
    const double x = i == 0 ? 5000.5 : std::fmod(i * 7.31, 10000.0);
    const double y = i == 0 ? 7990.25 : std::fmod(i * 13.7, 8000.0);
    const int j = std::min(cols - 2, static_cast<int>(x / (10000.0 / (cols - 1))));
    const int r = std::min(rows - 2, static_cast<int>(y / (8000.0 / (rows - 1))));
    for (const int node : {lattice.nodeIndex(j, r), lattice.nodeIndex(j + 1, r),
                           lattice.nodeIndex(j, r + 1), lattice.nodeIndex(j + 1, r + 1)}) {
      nodes.push_back(node);
    }
  }
  std::sort(nodes.begin(), nodes.end());
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  return nodes;
}

}  // namespace borehole
