/*
 * Checks the rules every reader applies to a well. checkStationReach bounds each station's X, Y
 * and depth as it is read. checkStationOrder runs once all the stations are in and requires two or
 * more, each with MD in bounds and strictly increasing. Each fault is an InputError at the line
 * that holds it.
 */
#include "sites/wells/station_order.h"

#include <cmath>
#include <string>

#include "core/input_error.h"
#include "core/text_format.h"
#include "sites/well_path.h"

namespace borehole {
namespace {

void checkReach(const WellPath& well, int line, const char* what, double value) {
  // fabs bounds both sides of 0; a NaN fails the test and throws.
  if (std::fabs(value) <= kWellReach) return;
  throw InputError(well.file, line,
                   std::string(what) + " " + messageNumber(value) + " lies beyond " +
                       messageNumber(kWellReach) + " of 0, farther than any well reaches");
}

}  // namespace

void checkStationReach(const WellPath& well, const Station& station) {
  checkReach(well, station.line, "X", station.x);
  checkReach(well, station.line, "Y", station.y);
  checkReach(well, station.line, "the depth", station.tvdss);
}

void checkStationOrder(const WellPath& well) {
  const auto& stations = well.stations;
  if (stations.size() < 2) {
    throw InputError(well.file, well.line,
                     "well " + well.name + " has " +
                         (stations.empty() ? std::string("no station")
                                           : plural(static_cast<long long>(stations.size()),
                                                    "station")) +
                         ", a well needs two or more");
  }
  for (std::size_t i = 0; i < stations.size(); ++i) {
    checkReach(well, stations[i].line, "MD", stations[i].md);
    // Strictly greater: an MD equal to the one above also throws.
    if (i == 0 || stations[i].md > stations[i - 1].md) continue;
    throw InputError(well.file, stations[i].line,
                     "MD " + messageNumber(stations[i].md) + " does not increase on " +
                         messageNumber(stations[i - 1].md) + " of line " +
                         std::to_string(stations[i - 1].line));
  }
}

}  // namespace borehole
