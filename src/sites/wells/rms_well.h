// RMS well ASCII: one well, its head on line 3, its logs named, then one
// station a line.
#pragma once

#include <string_view>

#include "sites/well_path.h"
#include "sites/wells/well_text.h"

namespace borehole {

// Whether line, the first of a file, opens an RMS well: a version number
// alone ("1.0").
bool opensRmsWell(std::string_view line);

// The well of an RMS well file, as readWellFile describes the layout.
// Throws InputError(text.label, line, ...) for a head line that is not
// "NAME X Y RKB", a log count that is not a whole number, fewer log lines
// than the count, a station line of other than 3 + N finite numbers, an
// undefined MD, and the rule of every well's stations.
WellPath readRmsWell(const WellText& text);

}  // namespace borehole
