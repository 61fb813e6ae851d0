// Test support: a location's column written by hand, every slice on one
// lattice, a value at or above kSurferBlank blanked.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/blank.h"
#include "model/column/column.h"

namespace borehole {

// Slice k takes z[k] at cell, and cornerValues[k] at the corners (no band
// when none are given).
inline LocationColumn columnOf(Location at, Cell cell, const std::vector<double>& z,
                               Corners corners = {},
                               const std::vector<std::array<double, 4>>& cornerValues = {}) {
  LocationColumn column{at, cell, {}};
  for (std::size_t k = 0; k < z.size(); ++k) {
    SliceAt slice;
    slice.cell = cell;
    slice.value = z[k];
    slice.blank = z[k] >= kSurferBlank;
    slice.corners = corners;
    slice.cornerBlank.fill(true);
    if (k < cornerValues.size()) {
      slice.cornerValues = cornerValues[k];
      for (std::size_t c = 0; c < 4; ++c) slice.cornerBlank[c] = cornerValues[k][c] >= kSurferBlank;
    }
    column.slices.push_back(slice);
  }
  return column;
}

// A location that no slice's grid holds.
inline LocationColumn outsideColumn(Location at, std::size_t n) {
  return LocationColumn{at, std::nullopt, std::vector<SliceAt>(n)};
}

}  // namespace borehole
