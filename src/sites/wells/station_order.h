// The rules every well keeps, whatever its layout: two stations or more, in
// increasing MD, and within the reach of any map.
#pragma once

namespace borehole {

struct WellPath;
struct Station;

// The farthest a station's MD or position may lie from 0 (in the file's
// units): beyond any real well or map, and near enough that the path's
// arithmetic keeps its precision.
constexpr double kWellReach = 1e10;

// Throws InputError naming well.file at station.line when the station's X,
// Y or depth lies beyond ±kWellReach.
void checkStationReach(const WellPath& well, const Station& station);

// Throws InputError naming well.file: at well.line for a well of fewer than
// two stations, at a station's line for an MD beyond kWellReach or one that
// does not increase on the station above it.
void checkStationOrder(const WellPath& well);

}  // namespace borehole
