/*
 * Builds a MapWell from a well path and its records: the trace follows the stations, filled in
 * within arcs, and only the ok picks of slice 0 are kept.
 */
#include "frame/map_wells.h"

namespace borehole {

MapWell mapWell(const WellPath& well, const std::vector<WellRecord>& records) {
  MapWell shown;
  shown.name = well.name;
  for (std::size_t i = 0; i < well.stations.size(); ++i) {
    const Station& s = well.stations[i];
    if (well.arcs && i > 0) {
      const double from = well.stations[i - 1].md;
      // Adds points at equal measured-depth fractions strictly between stations i − 1 and i,
      // before station i itself.
      for (int k = 1; k < kArcPoints; ++k) {
        const PathPoint p = well.onSegment(i - 1, from + (s.md - from) * k / kArcPoints);
        shown.trace.push_back({p.x, p.y});
      }
    }
    shown.trace.push_back({s.x, s.y});
  }
  for (const WellRecord& r : records) {
    if (r.slice == 0 && r.status == WellStatus::ok) shown.picks.push_back({r.x, r.y});
  }
  return shown;
}

}  // namespace borehole
