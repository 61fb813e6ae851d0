#include "sites/well_path.h"

#include <algorithm>

#include "core/input_error.h"
#include "core/text_file.h"
#include "sites/wells/minimum_curvature.h"
#include "sites/wells/rms_well.h"
#include "sites/wells/well_csv.h"
#include "sites/wells/well_text.h"
#include "sites/wells/well_trace.h"

namespace borehole {
namespace {

std::vector<WellPath> readLayout(const WellText& text, const WellHeads* heads) {
  if (isRmsWell(text)) return {readRmsWell(text)};
  if (isWellTrace(text)) return readWellTraces(text);
  if (isWellTable(text)) return readWellTable(text, heads);
  int first = 1;
  while (first <= text.count() && trimmed(text.line(first)).empty()) ++first;
  const std::string found = first <= text.count()
                                ? quotedExcerpt(trimmed(text.line(first)))
                                : std::string("an empty file");
  throw InputError(text.label, first <= text.count() ? first : 0,
                   "expected a well file: an RMS well (a version such as 1.0 on line 1), a "
                   "well trace ('# WELL NAME:' above its columns), or a table with columns "
                   "well, md, and x, y, z or well, md, inc, azi; found " + found);
}

}  // namespace

std::size_t WellPath::segmentAt(double md) const {
  // The first station deeper than md closes the segment; at a station the
  // segment below it is taken.
  const auto below = std::upper_bound(stations.begin() + 1, stations.end() - 1, md,
                                      [](double value, const Station& s) { return value < s.md; });
  return static_cast<std::size_t>(below - stations.begin()) - 1;
}

PathPoint WellPath::onSegment(std::size_t i, double md) const {
  const Station& upper = stations[i];
  const Station& lower = stations[i + 1];
  md = std::clamp(md, upper.md, lower.md);
  const double f = (md - upper.md) / (lower.md - upper.md);
  PathPoint p;
  p.md = md;
  if (!arcs) {
    p.x = upper.x + f * (lower.x - upper.x);
    p.y = upper.y + f * (lower.y - upper.y);
    p.tvdss = upper.tvdss + f * (lower.tvdss - upper.tvdss);
    return p;
  }
  // Along the arc: the step of the minimum-curvature method to a station
  // between the two whose direction lies f of the way round the dogleg.
  const PathVector from = directionOf(upper.inclination, upper.azimuth);
  const PathVector to = directionOf(lower.inclination, lower.azimuth);
  const PathVector step = arcStep(from, alongArc(from, to, f), md - upper.md);
  p.x = upper.x + step.east;
  p.y = upper.y + step.north;
  p.tvdss = upper.tvdss + step.down;
  return p;
}

const WellHead* WellHeads::find(std::string_view name) const {
  for (const WellHead& head : heads) {
    if (head.name == name) return &head;
  }
  return nullptr;
}

std::vector<WellPath> readWellFile(const char* path, const std::string& label,
                                   const WellHeads* heads) {
  return readLayout(readWellText(path, label), heads);
}

std::vector<WellPath> readWells(std::string_view text, const std::string& label,
                                const WellHeads* heads) {
  return readLayout(wellText(text, label), heads);
}

WellHeads readHeadFile(const char* path, const std::string& label) {
  return readHeadTable(readWellText(path, label));
}

WellHeads readHeads(std::string_view text, const std::string& label) {
  return readHeadTable(wellText(text, label));
}

}  // namespace borehole
