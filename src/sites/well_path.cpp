#include "sites/well_path.h"

#include <algorithm>
#include <functional>
#include <string>

#include "core/input_error.h"
#include "core/text_file.h"
#include "sites/wells/minimum_curvature.h"
#include "sites/wells/rms_well.h"
#include "sites/wells/well_csv.h"
#include "sites/wells/well_text.h"
#include "sites/wells/well_trace.h"

namespace borehole {
namespace {

// The first reading of a well file: its layout, found from its first lines
// as readWellFile describes, and for a table whether its wells lie
// together. An RMS well, one well, is kept whole for its reader.
class LayoutFinder {
public:
  enum class Layout { undecided, rms, trace, table, none };

  explicit LayoutFinder(const std::string& label) : runs_(label) { rms_.label = label; }

  void take(std::string_view line, int n) {
    if (layout_ == Layout::rms) {
      rms_.lines.emplace_back(line);
    } else if (layout_ == Layout::table) {
      runs_.take(line, n);
    } else if (layout_ == Layout::undecided) {
      decide(line, n);
    }
  }

  Layout layout() const { return layout_; }
  const WellText& rmsText() const { return rms_; }
  const TableRuns& runs() const { return runs_; }

  // The refusal of a file of no layout.
  InputError refusal() const {
    return InputError(rms_.label, first_,
                      "expected a well file: an RMS well (a version such as 1.0 on line 1), a "
                      "well trace ('# WELL NAME:' above its columns), or a table with columns "
                      "well, md, and x, y, z or well, md, inc, azi; found " +
                          (first_ > 0 ? firstText_ : std::string("an empty file")));
  }

private:
  void decide(std::string_view line, int n) {
    if (n == 1 && opensRmsWell(line)) {
      layout_ = Layout::rms;
      rms_.lines.emplace_back(line);
      return;
    }
    const std::string_view text = trimmed(line);
    if (text.empty()) return;
    if (first_ == 0) {
      first_ = n;
      firstText_ = quotedExcerpt(text);
    }
    // Traces and tables alike may open with '#' lines; a trace's name the
    // first of them that tells.
    if (text.front() == '#') {
      if (opensTrace(text)) layout_ = Layout::trace;
      return;
    }
    if (!isWellTableHeader(line)) {
      layout_ = Layout::none;
      return;
    }
    layout_ = Layout::table;
    runs_.take(line, n);
  }

  Layout layout_ = Layout::undecided;
  WellText rms_;
  TableRuns runs_;
  int first_ = 0;  // the first line that is not blank
  std::string firstText_;
};

using EachLine = std::function<void(const LineTake&)>;

void readLayout(const std::string& label, const EachLine& eachLine, const WellHeads* heads,
                const WellVisit& visit) {
  LayoutFinder finder(label);
  eachLine([&finder](std::string_view line, int n) { finder.take(line, n); });
  using Layout = LayoutFinder::Layout;
  switch (finder.layout()) {
    case Layout::rms:
      visit(readRmsWell(finder.rmsText()));
      return;
    case Layout::trace: {
      TraceReader reader(label, visit);
      eachLine([&reader](std::string_view line, int n) { reader.take(line, n); });
      reader.finish();
      return;
    }
    case Layout::table: {
      TableReader reader(label, heads, finder.runs(), visit);
      eachLine([&reader](std::string_view line, int n) { reader.take(line, n); });
      reader.finish();
      return;
    }
    case Layout::undecided:
    case Layout::none:
      throw finder.refusal();
  }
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

void readWellFile(const char* path, const std::string& label, const WellHeads* heads,
                  const WellVisit& visit) {
  readLayout(label, [&](const LineTake& take) { eachFileLine(path, label, take); }, heads, visit);
}

void readWells(std::string_view text, const std::string& label, const WellHeads* heads,
               const WellVisit& visit) {
  readLayout(label, [&](const LineTake& take) { eachLine(text, label, take); }, heads, visit);
}

std::vector<WellPath> readWellFile(const char* path, const std::string& label,
                                   const WellHeads* heads) {
  std::vector<WellPath> wells;
  readWellFile(path, label, heads, [&wells](const WellPath& well) { wells.push_back(well); });
  return wells;
}

std::vector<WellPath> readWells(std::string_view text, const std::string& label,
                                const WellHeads* heads) {
  std::vector<WellPath> wells;
  readWells(text, label, heads, [&wells](const WellPath& well) { wells.push_back(well); });
  return wells;
}

WellHeads readHeadFile(const char* path, const std::string& label) {
  return readHeadTable(readWellText(path, label));
}

WellHeads readHeads(std::string_view text, const std::string& label) {
  return readHeadTable(wellText(text, label));
}

}  // namespace borehole
