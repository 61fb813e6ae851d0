// Deviated wells as well files give them: each well's stations down its
// path, and its position at any measured depth between them.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/reread_file.h"

namespace borehole {

// A point of a path: its measured depth and where it lies. Depths in the
// units of the file, the same as its coordinates'.
struct PathPoint {
  double md = 0;     // along the path from the datum
  double x = 0, y = 0;
  double tvdss = 0;  // below sea level, positive down

  double elevation() const { return -tvdss; }
};

// A station of a well: a point of its path, and for a survey the direction
// of the path there.
struct Station : PathPoint {
  double inclination = 0;  // degrees from vertical down, 0 ... 180; surveys only
  double azimuth = 0;      // degrees clockwise from grid north, 0 ... < 360; surveys only
  int line = 0;            // of the file; 0 for a survey's tie-in at the datum
};

// One well of a well file: its stations in increasing MD (at least two),
// and how its path runs between them.
struct WellPath {
  std::string name;
  std::string file;  // the label of the file it came from
  int line = 0;      // where the well begins in that file
  double headX = 0, headY = 0;
  std::optional<double> datum;  // the datum's (KB's) elevation, when the file gives it
  std::vector<Station> stations;
  // Surveys: each segment is the minimum-curvature arc between its
  // stations' directions. Otherwise the stations are joined by straight
  // lines.
  bool arcs = false;
  // A survey whose first station lies below MD 0: a vertical station at MD 0
  // at the head, on the datum, opens the stations.
  bool tiedIn = false;

  double topMd() const { return stations.front().md; }
  double bottomMd() const { return stations.back().md; }
  std::size_t segmentCount() const { return stations.size() - 1; }

  // TVD below the datum of a point, when the datum is known.
  std::optional<double> tvdBelowDatum(const PathPoint& p) const {
    return datum ? std::optional<double>(p.tvdss + *datum) : std::nullopt;
  }

  // The segment that holds md: i such that stations[i].md <= md <=
  // stations[i + 1].md (the lower one at a station), clamped to the first
  // and the last.
  std::size_t segmentAt(double md) const;
  // The point at md on segment i < segmentCount(), md clamped to the
  // segment: on the straight line between its stations, or on its arc.
  PathPoint onSegment(std::size_t i, double md) const;
  // The point at md, clamped to topMd() ... bottomMd().
  PathPoint at(double md) const { return onSegment(segmentAt(md), md); }
};

// The heads of the wells of a deviation survey, from a table with columns
// well (or name, id), x, y and kb.
struct WellHead {
  std::string name;
  double x = 0, y = 0;
  double kb = 0;  // the datum's elevation
  int line = 0;
};

class WellHeads {
public:
  explicit WellHeads(std::string file = "") : file_(std::move(file)) {}

  const std::string& file() const { return file_; }  // its label
  const std::vector<WellHead>& heads() const { return heads_; }

  // Adds head; returns the head of that name already there, nullptr when
  // none (and then head is added).
  const WellHead* add(WellHead head);
  // The head of the well named name; nullptr when none. Found by hashing:
  // a survey of many wells looks each up once a station.
  const WellHead* find(std::string_view name) const;

private:
  std::string file_;
  std::vector<WellHead> heads_;
  std::unordered_map<std::string, std::size_t> index_;
};

// Every well of a well file, in the order they come, the file's layout
// known by its content:
// - RMS well ASCII: line 1 a version, line 2 a type, line 3 "NAME X Y RKB",
//   line 4 the number of logs N, N lines naming a log each, then one station
//   a line, "X Y Z" (Z below sea level, down positive) and N log values. A
//   log named MD, MDEPTH, M_MDEPTH or Q_MDEPTH (any case) gives the MD;
//   without one MD is the length along the path from the first station.
//   Log values of -999 (undefined) are allowed but for the MD log's.
// - A well trace: '#' lines naming "WELL NAME:", "WELL HEAD X-COORDINATE:",
//   "WELL HEAD Y-COORDINATE:" and perhaps the datum ("WELL KB:" or "WELL
//   DATUM (...):"), a line of column names (MD, X, Y, and Z as elevation or
//   TVD below the datum, any case and order, others ignored), then one
//   station a line. Other '#' lines and lines of '=' are skipped.
// - A table as spreadsheets save it (the header and quoting rules of a
//   list of locations): a path, with columns well (or name, id), md, x, y
//   and one of z (elevation), tvdss, or tvd and kb; or a deviation survey,
//   with columns well, md, inc and azi (degrees), the wells' heads from
//   heads. A table may hold many wells, each its records in increasing MD.
// A survey becomes positions by the minimum-curvature method from its head,
// MD 0 on the datum; its stations lie at MD 0 or below, and a survey whose
// first station lies below MD 0 is tied in by a vertical station at MD 0 at
// the head (tiedIn).
// Paths keep their stations as given; a path from a table has its head at
// its first station.
// Throws InputError naming label and the line for anything else: a well of
// fewer than two stations, an MD that does not increase, a number that is
// not finite, a missing column, an inclination outside 0 ... 180, a survey
// without heads or a well without a head there, a file of no layout above;
// and as a list of locations does for a file that cannot be read or is too
// large.
std::vector<WellPath> readWellFile(const char* path, const std::string& label,
                                   const WellHeads* heads = nullptr);
// The same for text in memory.
std::vector<WellPath> readWells(std::string_view text, const std::string& label,
                                const WellHeads* heads = nullptr);

// The same wells, in the same order, each handed to visit, which may keep
// no reference to it once it returns. Only the well being read stands in
// memory, but for a table whose wells' records are mixed (read whole before
// any is handed on): the file is read twice, first to find its layout and
// whether its wells lie together. A file is refused as above, perhaps after
// wells before the fault have been handed on; a table whose wells lie
// together is refused for one well's stations or head before the next well
// is read.
using WellVisit = std::function<void(const WellPath& well)>;
void readWellFile(const char* path, const std::string& label, const WellHeads* heads,
                  const WellVisit& visit);
void readWells(std::string_view text, const std::string& label, const WellHeads* heads,
               const WellVisit& visit);

// The well files of a run, each opened once when the set is made, and
// read as often as the run needs their wells: a regular file again through
// the descriptor it was opened by, a pipe or a device (standard input as
// "-") from the bytes kept from its first reading, at most kTextFileLimit.
class WellFiles {
public:
  // Throws InputError naming the file, with the system's reason, for one
  // that cannot be opened or is too large.
  WellFiles(const std::vector<std::string>& paths, const WellHeads* heads);

  // Hands on every well of every file, in the order the files are given,
  // as readWellFile does, and refuses as it does. A later call hands on
  // the same wells: each is checked against the first call's (its name and
  // number of stations) before it is handed on, and each file's bytes
  // against those of the first reading, so that a file changed during the
  // run is refused ("the file changed while it was read ..."), naming it,
  // and never handed on half old, half new.
  void each(const WellVisit& visit);

private:
  struct Seen {
    std::string name;
    std::size_t stations;
  };
  std::vector<RereadFile> files_;
  const WellHeads* heads_;
  std::vector<std::vector<Seen>> seen_;  // each file's wells, after the first call
};

// The heads of a heads table, as readWellFile reads a table. Throws
// InputError naming label and the line for a missing column, a number that
// is not finite, a well given twice, a table of no head.
WellHeads readHeadFile(const char* path, const std::string& label);
WellHeads readHeads(std::string_view text, const std::string& label);

}  // namespace borehole
