#include "sites/well_path.h"

#include <algorithm>
#include <functional>
#include <string>

#include "core/input_error.h"
#include "core/reread_file.h"
#include "core/text_file.h"
#include "core/text_format.h"
#include "sites/wells/minimum_curvature.h"
#include "sites/wells/rms_well.h"
#include "sites/wells/well_csv.h"
#include "sites/wells/well_text.h"
#include "sites/wells/well_trace.h"

namespace borehole {
namespace {

// A well file's layout, found from its first lines as readWellFile
// describes, and the reader of that layout, handed the lines from there on
// in the same reading: lines before the decision are blank or '#' lines,
// which no reader needs. A table is read twice: first to find whether its
// wells lie together (TableRuns), then by its reader.
class LayoutReader {
public:
  enum class Layout { undecided, rms, trace, table, none };

  LayoutReader(const std::string& label, const WellVisit& visit)
      : label_(label), visit_(visit), runs_(label) {}

  void take(std::string_view line, int n) {
    switch (layout_) {
      case Layout::rms: return rms_->take(line, n);
      case Layout::trace: return trace_->take(line, n);
      case Layout::table: return runs_.take(line, n);
      case Layout::undecided: return decide(line, n);
      case Layout::none: return;
    }
  }

  // The end of the first reading: the well of an RMS file or the last of a
  // trace handed on; a file of no layout refused.
  void finish() {
    switch (layout_) {
      case Layout::rms: return rms_->finish();
      case Layout::trace: return trace_->finish();
      case Layout::table: return;
      case Layout::undecided:
      case Layout::none: throw refusal();
    }
  }

  Layout layout() const { return layout_; }
  const TableRuns& runs() const { return runs_; }

private:
  void decide(std::string_view line, int n) {
    if (n == 1 && opensRmsWell(line)) {
      layout_ = Layout::rms;
      rms_.emplace(label_, visit_);
      rms_->take(line, n);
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
      if (opensTrace(text)) {
        layout_ = Layout::trace;
        trace_.emplace(label_, visit_);
        trace_->take(line, n);
      }
      return;
    }
    if (!isWellTableHeader(line)) {
      layout_ = Layout::none;
      return;
    }
    layout_ = Layout::table;
    runs_.take(line, n);
  }

  // The refusal of a file of no layout, quoting its first line that is not
  // blank.
  InputError refusal() const {
    return InputError(label_, first_,
                      "expected a well file: an RMS well (a version such as 1.0 on line 1), a "
                      "well trace ('# WELL NAME:' above its columns), or a table with columns "
                      "well, md, and x, y, z or well, md, inc, azi; found " +
                          (first_ > 0 ? firstText_ : std::string("an empty file")));
  }

  const std::string& label_;
  const WellVisit& visit_;
  Layout layout_ = Layout::undecided;
  std::optional<RmsReader> rms_;
  std::optional<TraceReader> trace_;
  TableRuns runs_;
  int first_ = 0;  // the first line that is not blank
  std::string firstText_;
};

// A file's text, handed on a block at a time from its start, as often as
// it is called.
using Block = std::function<void(std::string_view)>;
using EachBlock = std::function<void(const Block&)>;

void readLayout(const std::string& label, const EachBlock& eachBlock, const WellHeads* heads,
                const WellVisit& visit) {
  LayoutReader reader(label, visit);
  {
    WellLines lines(label, [&reader](std::string_view line, int n) { reader.take(line, n); });
    eachBlock([&lines](std::string_view block) { lines.feed(block); });
    lines.finish();
  }
  reader.finish();
  if (reader.layout() != LayoutReader::Layout::table) return;
  TableReader table(label, heads, reader.runs(), visit);
  WellLines lines(label, [&table](std::string_view line, int n) { table.take(line, n); });
  eachBlock([&lines](std::string_view block) { lines.feed(block); });
  lines.finish();
  table.finish();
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

const WellHead* WellHeads::add(WellHead head) {
  const auto [at, added] = index_.emplace(head.name, heads_.size());
  if (!added) return &heads_[at->second];
  heads_.push_back(std::move(head));
  return nullptr;
}

const WellHead* WellHeads::find(std::string_view name) const {
  const auto at = index_.find(std::string(name));
  return at == index_.end() ? nullptr : &heads_[at->second];
}

void readWellFile(const char* path, const std::string& label, const WellHeads* heads,
                  const WellVisit& visit) {
  RereadFile file(path, label, kTextFileLimit);
  readLayout(label, [&file](const Block& take) { file.read(take); }, heads, visit);
}

void readWells(std::string_view text, const std::string& label, const WellHeads* heads,
               const WellVisit& visit) {
  readLayout(label, [text](const Block& take) { take(text); }, heads, visit);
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

WellFiles::WellFiles(const std::vector<std::string>& paths, const WellHeads* heads)
    : heads_(heads) {
  files_.reserve(paths.size());
  for (const std::string& path : paths) {
    files_.emplace_back(path, path == "-" ? std::string("standard input") : path,
                        kTextFileLimit);
  }
}

void WellFiles::each(const WellVisit& visit) {
  const bool first = seen_.empty();
  if (first) seen_.resize(files_.size());
  for (std::size_t f = 0; f < files_.size(); ++f) {
    RereadFile& file = files_[f];
    std::vector<Seen>& seen = seen_[f];
    std::size_t k = 0;
    readLayout(
        file.label(), [&file](const Block& take) { file.read(take); }, heads_,
        [&](const WellPath& well) {
          if (first) {
            seen.push_back({well.name, well.stations.size()});
          } else if (k >= seen.size()) {
            throw fileChanged(file.label(), well.line, "well " + well.name + " is new");
          } else if (seen[k].name != well.name || seen[k].stations != well.stations.size()) {
            throw fileChanged(file.label(), well.line, "well " + seen[k].name + " of " +
                                         plural(static_cast<long long>(seen[k].stations),
                                                "station") +
                                         " is now well " + well.name + " of " +
                                         plural(static_cast<long long>(well.stations.size()),
                                                "station"));
          }
          ++k;
          visit(well);
        });
    if (!first && k != seen.size()) {
      throw fileChanged(file.label(), 0, "it held " + plural(static_cast<long long>(seen.size()), "well") +
                           ", now " + std::to_string(k));
    }
  }
}

WellHeads readHeadFile(const char* path, const std::string& label) {
  return readHeadTable(readWellText(path, label));
}

WellHeads readHeads(std::string_view text, const std::string& label) {
  return readHeadTable(wellText(text, label));
}

}  // namespace borehole
