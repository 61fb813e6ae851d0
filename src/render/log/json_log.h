// The column as JSON, written a location at a time with the layout a whole
// document's two-space dump has, so that a million locations never stand
// in memory at once.
#pragma once

#include <memory>
#include <ostream>

#include "render/log/log_format.h"

namespace borehole {

// The json writer that makeLogWriter describes: {"project", "locations":
// [{"x", "y", "status", "column", "row", "node", "id", "slices": [{"slice",
// "name", "value", "thickness", "status", "color", "low", "high",
// "thickness_low", "thickness_high", "depth"}]}]}.
std::unique_ptr<LogWriter> makeJsonWriter(std::ostream& out, const Project& project,
                                          const LogSettings& settings);

}  // namespace borehole
