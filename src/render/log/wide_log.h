// The log's wide layout: one row per location, or per well, each slice's
// fields side by side (--layout wide), as spreadsheets and data frames take
// a table of tops.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/value_sense.h"
#include "model/wells/well_record.h"
#include "project/project.h"
#include "render/log/log_format.h"
#include "render/log/well_log.h"

namespace borehole {

// The headings of a wide layout's slice columns: each slice's name for its
// value, NAME_FIELD for its other fields; a name that comes again is
// NAME_2, NAME_3, ... from its second time on.
std::vector<std::string> wideSliceNames(const Project& project);

// The fields of a location's wide row (--columns names them): x, y, id and
// distance of the location, then value, thickness, status, low, high,
// thickness_low, thickness_high, depth, column, row and node of each slice.
// Without a choice: x, y, id where the run has names (settings.named),
// distance for a section, and each slice's value. csv: one line a row;
// table: right-aligned columns; json: an array of objects, one a row, null
// where the CSV is empty. Blank and outside values are empty cells.
std::unique_ptr<LogWriter> makeWideLogWriter(LogFormat format, std::ostream& out,
                                             const Project& project,
                                             const LogSettings& settings);

// Which pick of a slice stands for it in a table of tops.
enum class PickChoice { first, last, deepest };

// The pick of records (one well's, in MD order) on slice that stands for
// it: of its down picks, or of all its picks when none is down, the first,
// the last, or the deepest (the greatest TVDSS, the first of equals); none
// when the slice has no pick.
const WellRecord* chosenPick(const std::vector<WellRecord>& records, int slice, PickChoice choice,
                             ValueSense sense);

// The names --columns may give a table of tops: well, then of each slice's
// pick md, tvdss, x, y, z, tvd, direction and status.
std::vector<std::string> topsFields();

// The table of tops of --wells with --layout wide: a row per well, its name
// first, then for each slice the fields chosen (indices into topsFields;
// none: md and tvdss) of its pick as chosenPick takes it, empty where the
// slice has none; its status, when chosen, says why (above, below, outside,
// blank). decimals, when given, writes every number to them (decimalsText).
std::unique_ptr<WellLogWriter> makeTopsWriter(LogFormat format, std::ostream& out,
                                              const Project& project,
                                              const std::vector<std::size_t>& columns,
                                              PickChoice choice, ValueSense sense,
                                              const std::optional<int>& decimals = {});

}  // namespace borehole
