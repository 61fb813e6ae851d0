// Well traces as interpretation packages export them: '#' lines naming the
// well, its head and its datum, a line of column names, then one station a
// line.
#pragma once

#include <vector>

#include "sites/well_path.h"
#include "sites/wells/well_text.h"

namespace borehole {

// Whether text is laid out as a well trace: among the '#' lines before its
// first other line that is not blank, one names the well ("# WELL NAME:").
bool isWellTrace(const WellText& text);

// The wells of a trace file, as readWellFile describes the layout; a file
// may hold several traces one after another, each opening with its own
// "# WELL NAME:" line. Throws InputError(text.label, line, ...) for a value
// of the head or the datum that is not a number, a trace without its head
// or its column line, a column line without MD, X, Y and one of Z or TVD
// (TVD without a datum), a station line of other than one value a column
// or not a number in a column used, and the rule of every well's stations.
std::vector<WellPath> readWellTraces(const WellText& text);

}  // namespace borehole
