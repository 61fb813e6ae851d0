// Deviated wells as the map window draws them: each well's trace seen from
// above and its picks of the first slice.
#pragma once

#include <vector>

#include "frame/map_frame.h"
#include "model/wells/well_record.h"
#include "sites/well_path.h"

namespace borehole {

// Sub-points of each minimum-curvature arc on a well's map trace, so that
// a bending path is drawn as the curve it is.
constexpr int kArcPoints = 8;

// well on the map: its trace, the stations' map points from the head down
// (and kArcPoints - 1 points within each arc of a survey), its name, and
// the map point of each of records' picks (status ok) of slice 0.
MapWell mapWell(const WellPath& well, const std::vector<WellRecord>& records);

}  // namespace borehole
