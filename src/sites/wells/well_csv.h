// Wells in tables as spreadsheets save them: paths (MD and positions) or
// deviation surveys (MD, inclination and azimuth), and the heads of surveys.
#pragma once

#include <vector>

#include "sites/well_path.h"
#include "sites/wells/well_text.h"

namespace borehole {

// Whether text is laid out as a table of wells: its header (the first line
// neither blank nor '#') names a column md, or well, name or id.
bool isWellTable(const WellText& text);

// The wells of a table, as readWellFile describes the layout, in the order
// their first records come; a well's records need not be together. A
// survey's wells take their heads from heads; a table that names both x
// and y, and inc and azi, is read as a path. Throws InputError(text.label,
// line, ...) for a missing column (naming the columns that would do), an
// empty well name, a number that is not finite, a kb that changes within a
// well, a survey's MD below 0 or inclination outside 0 ... 180, a survey
// without heads or a well without a head there, and the rule of every
// well's stations.
std::vector<WellPath> readWellTable(const WellText& text, const WellHeads* heads);

// The heads of a table with columns well (or name, id), x, y and kb. Throws
// InputError(text.label, line, ...) for a missing column, an empty well
// name, a number that is not finite, a well given twice, a table of no head.
WellHeads readHeadTable(const WellText& text);

}  // namespace borehole
