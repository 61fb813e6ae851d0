// What the log states of one well against one slice's surface: each place
// where the well's path crosses it, or, where it never does, why.
#pragma once

#include <optional>
#include <vector>

#include "core/value_sense.h"

namespace borehole {

enum class WellStatus {
  ok,       // a pick: the path crosses the surface here
  above,    // no pick: where both are known the path stays above the surface
  below,    // no pick: ... below it
  outside,  // no pick: no part of the path lies over the grid
  blank,    // no pick: the path passes over blanked nodes only where it would cross
};
const char* wellStatusName(WellStatus status);

struct WellRecord {
  int slice = 0;
  WellStatus status = WellStatus::ok;
  // A pick (ok): its MD, where it lies (map X and Y), the surface's value
  // there as the grid holds it, and whether the path passes down through
  // the surface (from above it to below) or up.
  double md = 0, x = 0, y = 0, z = 0;
  bool down = true;
  std::optional<double> tvd;  // below the well's datum, when it has one
  // A blank: the MD range of the path over blanked nodes.
  double fromMd = 0, toMd = 0;
};

// The TVDSS of the surface at a pick: its value as the grid holds it, read
// by the sense the grid's values run in (a depth as it is, an elevation
// turned over).
inline double pickTvdss(const WellRecord& r, ValueSense sense) {
  return sense == ValueSense::depth ? r.z : -r.z;
}

// The records of one well, in MD order: each pick, and a blank at the start
// of its range; then the slices without a pick or blank, in slice order.
void sortWellRecords(std::vector<WellRecord>& records);

}  // namespace borehole
