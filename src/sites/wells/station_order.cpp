#include "sites/wells/station_order.h"

#include <string>

#include "core/input_error.h"
#include "core/text_format.h"
#include "sites/well_path.h"

namespace borehole {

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
  for (std::size_t i = 1; i < stations.size(); ++i) {
    if (stations[i].md > stations[i - 1].md) continue;
    throw InputError(well.file, stations[i].line,
                     "MD " + messageNumber(stations[i].md) + " does not increase on " +
                         messageNumber(stations[i - 1].md) + " of line " +
                         std::to_string(stations[i - 1].line));
  }
}

}  // namespace borehole
