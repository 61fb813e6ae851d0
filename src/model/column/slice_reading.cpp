/*
 * Turns one location's column into a reading per slice, in two passes. The first pass sets each
 * slice's status, value and node band from that slice alone. The second pass needs both neighbours
 * filled in; it sets each slice's thickness and thickness band against the next slice.
 * ThicknessSigns tallies the signs of those thicknesses over a run's locations.
 */
#include "model/column/slice_reading.h"

#include <algorithm>

namespace borehole {

const char* statusName(SliceStatus status) {
  switch (status) {
    case SliceStatus::ok: return "ok";
    case SliceStatus::blank: return "blank";
    case SliceStatus::crossing: return "crossing";
    case SliceStatus::outside: return "outside";
  }
  return "";
}

std::string crossingWords(const std::vector<std::string>& names, std::size_t k) {
  auto named = [&names](std::size_t i) {
    return "slice " + std::to_string(i) + " '" + names[i] + "'";
  };
  return named(k + 1) + " lies above " + named(k);
}

std::vector<SliceReading> readingsOf(const LocationColumn& column, ValueSense sense) {
  std::vector<SliceReading> readings;
  readingsOf(column, sense, readings);
  return readings;
}

void readingsOf(const LocationColumn& column, ValueSense sense,
                std::vector<SliceReading>& readings) {
  // assign resets every reading, so nothing from a previous column survives in reused storage.
  readings.assign(column.slices.size(), SliceReading{});
  for (std::size_t k = 0; k < readings.size(); ++k) {
    SliceReading& r = readings[k];
    if (isOutside(column.slices[k])) {
      r.status = SliceStatus::outside;
      continue;
    }
    const SliceAt& s = column.slices[k];
    r.status = s.blank ? SliceStatus::blank : SliceStatus::ok;
    if (!s.blank) r.value = s.value;
    r.band = spanOf(s.cornerValues, s.cornerBlank);
  }
  for (std::size_t k = 0; k + 1 < readings.size(); ++k) {
    SliceReading& r = readings[k];
    const SliceReading& next = readings[k + 1];
    if (r.value && next.value) {
      r.thickness = downwardDistance(*r.value, *next.value, sense);
      // With elevations 100 at k and 110 at k + 1 the thickness is -10, and slice k, not k + 1,
      // becomes crossing.
      if (*r.thickness < 0) r.status = SliceStatus::crossing;
    }
    if (r.band && next.band) {
      const SliceAt& upper = column.slices[k];
      const SliceAt& lower = column.slices[k + 1];
      // On one lattice corner i is the same node in both grids, so per-node differences pair like
      // with like.
      if (upper.lattice == lower.lattice) {
        // The same four nodes in both grids: their thicknesses.
        std::array<double, 4> differences{};
        for (std::size_t i = 0; i < 4; ++i) {
          differences[i] = downwardDistance(upper.cornerValues[i], lower.cornerValues[i], sense);
        }
        const auto [low, high] = std::minmax_element(differences.begin(), differences.end());
        r.thicknessBand = Span{*low, *high};
      } else {
        // Nodes of two lattices: the thicknesses the two bands allow, each
        // band's end against the other's far end (which of the two is the
        // least turns with the sense).
        const double a = downwardDistance(r.band->first, next.band->second, sense);
        const double b = downwardDistance(r.band->second, next.band->first, sense);
        // Elevation bands [100, 104] above and [90, 95] below give a = 5 and b = 14, so the band
        // is [5, 14].
        r.thicknessBand = Span{std::min(a, b), std::max(a, b)};
      }
    }
  }
}

void ThicknessSigns::add(const ThicknessSigns& other) {
  negative_ += other.negative_;
  other_ = other_ || other.other_;
}

void ThicknessSigns::add(const std::vector<SliceReading>& readings) {
  for (const SliceReading& r : readings) {
    if (!r.thickness) continue;
    if (*r.thickness < 0) {
      ++negative_;
    } else {
      // A thickness of exactly 0 is not negative, and it settles the signs.
      other_ = true;
    }
  }
}

}  // namespace borehole
