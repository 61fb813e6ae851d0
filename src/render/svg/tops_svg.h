// Observed tops drawn over a well's picture in its SVG: each mark's tick
// and words, added to the well's group (WellSvgWriter::add's overlay).
#pragma once

#include <ostream>
#include <vector>

#include "frame/top_marks.h"

namespace borehole {

// Writes marks as a group (class "tops", red): each tick a line 2 pixels
// wide (class "top"), its words beside it (class "top-label"). Nothing for
// no mark.
void writeTopMarks(std::ostream& out, const std::vector<TopMark>& marks);

}  // namespace borehole
