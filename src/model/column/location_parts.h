// How many locations a run reads its grids for at a time, so that the
// values held follow the part, not the run: the log program's and the
// library's runs of many locations alike.
#pragma once

#include <algorithm>
#include <cstddef>

namespace borehole {

// Locations per part of a run over slices slices: about 12 MiB of nodes. A
// location takes up to four nodes, each held in every slice (its value and
// whether it is blank), once per lattice (its number, whether the method
// uses it, its index entry) and once while a grid is read.
inline std::size_t locationsPerPart(std::size_t slices) {
  constexpr std::size_t kPartBytes = std::size_t{12} << 20;
  const std::size_t perSite = 4 * (9 * slices + 37);
  return std::max<std::size_t>(std::size_t{1} << 12, kPartBytes / perSite);
}

}  // namespace borehole
