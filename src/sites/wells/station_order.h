// The rule every well keeps, whatever its layout: two stations or more, in
// increasing MD.
#pragma once

namespace borehole {

struct WellPath;

// Throws InputError naming well.file: at well.line for a well of fewer than
// two stations, at a station's line for an MD that does not increase on
// the station above it.
void checkStationOrder(const WellPath& well);

}  // namespace borehole
