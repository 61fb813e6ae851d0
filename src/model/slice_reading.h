// What one slice shows at one location, as every output states it: its
// status, value and thickness, and the band of the four nodes around it.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "model/column.h"

namespace borehole {

enum class SliceStatus {
  ok,
  blank,     // the value is blanked (or meets a blanked node)
  crossing,  // the thickness is negative: the next surface lies above it
  outside,   // the location lies outside the grid
};
const char* statusName(SliceStatus status);

using Span = std::pair<double, double>;  // lowest, highest

struct SliceReading {
  SliceStatus status;
  std::optional<double> value;      // none when blank or outside
  std::optional<double> thickness;  // value(k) - value(k+1); none for the
                                    // last slice or where a value is none
  std::optional<Span> band;         // the four nodes' values; none where
                                    // any is blank or not finite
  std::optional<Span> thicknessBand;  // the four nodes' thicknesses; where
                                      // the two grids' lattices differ,
                                      // the range the two bands allow
};

// The readings of every slice of one location, in project order: one per
// slice of the column.
std::vector<SliceReading> readingsOf(const LocationColumn& column);

}  // namespace borehole
