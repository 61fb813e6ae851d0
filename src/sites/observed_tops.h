// Tops observed in wells, as a table gives them: the well, the surface's
// name, and where the well found it, by MD, by depth, or both.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace borehole {

// Where an observed top's depth comes from: which column of the table.
enum class TopDepth { none, tvdss, z, tvd };

// One top of a table. Depths in the units of the wells' files.
struct ObservedTop {
  std::string well;
  std::string surface;  // as the table writes it
  std::optional<double> md;
  // The depth as given: TVDSS (below sea level, down positive), an
  // elevation (z, up positive) or a TVD below the well's datum, as depthFrom
  // says; none where the record leaves it empty.
  std::optional<double> depth;
  TopDepth depthFrom = TopDepth::none;
  int line = 0;  // where the record begins
};

struct ObservedTops {
  std::string label;  // of the file
  std::vector<ObservedTop> tops;
};

// The tops of a table read by the rules of a list of locations' tables:
// a header in any case and order, fields quoted as spreadsheets quote them,
// separated by commas or TABs. Columns: well; the surface (surface,
// horizon, top, formation or name, the first the header names); and md,
// or a depth (tvdss, else z for an elevation, else tvd below the well's
// datum), or both. A record may leave one of md and the depth empty.
// Throws InputError(label, line, ...) for a missing column, a record
// without a well or a surface, a record with neither md nor depth, a
// number that is not finite, a table of no header or no top; and as a list
// of locations does for a file that cannot be read or is too large.
ObservedTops readTopsFile(const char* path, const std::string& label);
// The same for text in memory.
ObservedTops readTops(std::string_view text, const std::string& label);

}  // namespace borehole
