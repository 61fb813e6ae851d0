/*
 * Turns one location's column into a reading per slice. Each slice first gets its own status,
 * value and band; then each slice and the one below it give the thickness, a crossing status and
 * the thickness band.
 */
#include "model/slice_reading.h"

#include <algorithm>

namespace borehole {

// Gives an empty string for a value outside the four named statuses.
const char* statusName(SliceStatus status) {
  switch (status) {
    case SliceStatus::ok: return "ok";
    case SliceStatus::blank: return "blank";
    case SliceStatus::crossing: return "crossing";
    case SliceStatus::outside: return "outside";
  }
  return "";
}

std::vector<SliceReading> readingsOf(const LocationColumn& column, int n) {
  std::vector<SliceReading> readings(static_cast<std::size_t>(n));
  if (!column.cell) {
    for (SliceReading& r : readings) r.status = SliceStatus::outside;
    return readings;
  }
  for (std::size_t k = 0; k < readings.size(); ++k) {
    SliceReading& r = readings[k];
    const double z = column.zValue[k];
    r.status = isBlank(z) ? SliceStatus::blank : SliceStatus::ok;
    if (!isBlank(z)) r.value = z;
    if (k < column.cornerValues.size()) r.band = spanOf(column.cornerValues[k]);
  }
  // A negative thickness turns an ok reading into crossing; a blank reading has no value, so it
  // keeps its status.
  for (std::size_t k = 0; k + 1 < readings.size(); ++k) {
    SliceReading& r = readings[k];
    if (r.value && readings[k + 1].value) {
      r.thickness = *r.value - *readings[k + 1].value;
      if (*r.thickness < 0) r.status = SliceStatus::crossing;
    }
    if (r.band && readings[k + 1].band) {
      const auto& upper = column.cornerValues[k];
      const auto& lower = column.cornerValues[k + 1];
      // The band is the spread of the four node-by-node differences: upper {10,12,11,13} over
      // lower {8,9,11,10} gives {2,3,0,3}, so (0, 3).
      std::array<double, 4> differences{};
      for (std::size_t i = 0; i < 4; ++i) differences[i] = upper[i] - lower[i];
      const auto [low, high] = std::minmax_element(differences.begin(), differences.end());
      r.thicknessBand = Span{*low, *high};
    }
  }
  return readings;
}

}  // namespace borehole
