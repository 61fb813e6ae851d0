/*
 * Reads wells from a delimited table with one station per row. A well comes either as a positioned
 * path (x, y and a depth column) or as a deviation survey (inc and azi), placed using a separate
 * head table that readHeadTable reads. TableRuns goes over the lines first, reading only the name
 * field, to count each well's rows and to note when a well's rows come in more than one run.
 * TableReader, given together() from that pass, then reads the lines again. It holds one well at a
 * time when together_ is set, and otherwise every well, indexed by name. finishWell checks each
 * well and gives a survey its positions before visit_ receives it.
 */
#include "sites/wells/well_csv.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "core/input_error.h"
#include "core/text_file.h"
#include "core/text_format.h"
#include "sites/wells/csv_table.h"
#include "sites/wells/minimum_curvature.h"
#include "sites/wells/station_order.h"

namespace borehole {
namespace {

constexpr std::size_t kNone = CsvTable::kNone;

// The leftmost of the columns well, name and id, since column() picks by field index.
std::size_t nameColumn(const CsvTable& table) { return table.column({"well", "name", "id"}); }

// Throws at the header line, naming the columns wanted, when none of them is present.
std::size_t needColumn(const CsvTable& table, std::initializer_list<const char*> names,
                       const std::string& wanted) {
  const std::size_t field = table.column(names);
  if (field == kNone) {
    throw InputError(table.label(), table.headerLine(), "the header names no column " + wanted);
  }
  return field;
}

std::string_view wellName(const CsvTable& table, std::size_t field) {
  const std::string_view name = table.text(field);
  if (name.empty()) {
    throw InputError(table.label(), table.line(),
                     "expected a well name in column " + quotedExcerpt(table.columnName(field)) +
                         " (field " + std::to_string(field + 1) + "), found an empty field");
  }
  return name;
}

}  // namespace

bool isWellTableHeader(std::string_view line) {
  CsvTable table("");
  table.take(line, 1);
  return table.headerLine() > 0 &&
         (table.column({"md"}) != kNone || nameColumn(table) != kNone);
}

void TableRuns::take(std::string_view line, int n) {
  // Once broken_ is set, by an error or by a header without a name column, counting stops for
  // good.
  if (broken_) return;
  try {
    // Only the name is wanted: the fields after it need not be split.
    const bool record = table_.take(
        name_ == kNone ? line : table_.firstFields(line, name_ + 1), n);
    if (n == table_.headerLine()) {
      name_ = nameColumn(table_);
      broken_ = name_ == kNone;
    }
    if (!record || broken_) return;
  } catch (const InputError&) {
    // The reader refuses the table at the same place; here it only means
    // that the table is not read as one of wells together.
    broken_ = true;
    return;
  }
  // An empty name is refused by the reader, and belongs to no well.
  const std::string_view name = table_.text(name_);
  if (name.empty()) return;
  // Rows W1, W1, W2, W1: W2 closes W1's run into records_ as 2. The last W1 closes W2's run as 1
  // and finds W1 already counted, so mixed_ is set. records("W1") then gives 2 + 1 = 3.
  if (name != current_) {
    if (!current_.empty()) records_[current_] += run_;
    current_ = name;
    run_ = 0;
    mixed_ = mixed_ || records_.count(current_) > 0;
  }
  ++run_;
}

std::size_t TableRuns::records(const std::string& name) const {
  const auto it = records_.find(name);
  return (it == records_.end() ? 0 : it->second) + (name == current_ ? run_ : 0);
}

TableReader::TableReader(const std::string& label, const WellHeads* heads,
                         const TableRuns& runs, std::function<void(const WellPath&)> visit)
    : table_(label), heads_(heads), runs_(runs), together_(runs.together()),
      visit_(std::move(visit)) {}

void TableReader::begin() {
  begun_ = true;
  name_ = needColumn(table_, {"well", "name", "id"}, "well, name or id");
  md_ = needColumn(table_, {"md"}, "md");
  const CsvTable& t = table_;
  // Positions given are taken as they are, before any survey beside them.
  if (t.column({"x"}) != kNone && t.column({"y"}) != kNone) {
    path_ = {t.column({"x"}), t.column({"y"}), t.column({"z"}),
             t.column({"tvdss"}), t.column({"tvd"}), t.column({"kb"})};
    if (path_.z == kNone && path_.tvdss == kNone && path_.tvd == kNone) {
      throw InputError(t.label(), t.headerLine(),
                       "the header names no column z (elevation), tvdss (depth below sea "
                       "level) or tvd (with kb)");
    }
    // tvd alone needs kb to become tvdss, so a header of x, y and tvd throws here.
    if (path_.z == kNone && path_.tvdss == kNone && path_.kb == kNone) {
      throw InputError(t.label(), t.headerLine(),
                       "the header names column " + quotedExcerpt(t.columnName(path_.tvd)) +
                           " and no column kb, the elevation of the datum it is measured from");
    }
    return;
  }
  // This message applies only when both are missing; with one of them present, needColumn below
  // names the other.
  if (t.column({"inc", "incl", "inclination"}) == kNone &&
      t.column({"azi", "azim", "azimuth"}) == kNone) {
    throw InputError(t.label(), t.headerLine(),
                     "the header names neither columns x and y (a path) nor inc and azi (a "
                     "survey)");
  }
  survey_ = true;
  inc_ = needColumn(t, {"inc", "incl", "inclination"}, "inc, incl or inclination");
  azi_ = needColumn(t, {"azi", "azim", "azimuth"}, "azi, azim or azimuth");
  // A survey cannot be positioned without heads, so this fails at the header rather than at the
  // first well.
  if (!heads_) {
    throw InputError(t.label(), t.headerLine(),
                     "the file is a deviation survey, and no file gives the heads of its wells: "
                     "give them with --heads FILE (columns well, x, y and kb)");
  }
}

void TableReader::take(std::string_view line, int n) {
  const bool record = table_.take(line, n);
  // begin() runs once, at the header line. A header that did not split leaves headerLine() at 0,
  // so no record is read and finish() reports an empty table.
  if (!begun_ && n == table_.headerLine()) begin();
  if (!record || !begun_) return;
  WellPath& well = wellOf(wellName(table_, name_));
  if (survey_) {
    takeSurvey(well);
  } else {
    takePath(well);
  }
}

void TableReader::takePath(WellPath& well) {
  const CsvTable& t = table_;
  Station station;
  station.md = t.number(md_);
  station.x = t.number(path_.x);
  station.y = t.number(path_.y);
  station.line = t.line();
  // The first kb of a well sets its datum, and each later row must repeat it exactly.
  if (path_.kb != kNone) {
    const double kb = t.number(path_.kb);
    if (well.datum && *well.datum != kb) {
      throw InputError(t.label(), t.line(),
                       "kb " + messageNumber(kb) + " differs from " +
                           messageNumber(*well.datum) + ", the datum of well " + well.name +
                           " from line " + std::to_string(well.line));
    }
    well.datum = kb;
  }
  // z is elevation, so its negative is the depth. tvd is measured from the datum: tvd 1200 under
  // kb 25 gives tvdss 1175. begin() ensures a kb column exists when tvd is the only depth.
  station.tvdss = path_.z != kNone       ? -t.number(path_.z)
                  : path_.tvdss != kNone ? t.number(path_.tvdss)
                                         : t.number(path_.tvd) - *well.datum;
  checkStationReach(well, station);
  well.stations.push_back(station);
}

void TableReader::takeSurvey(WellPath& well) {
  const CsvTable& t = table_;
  Station station;
  station.md = t.number(md_);
  station.inclination = t.number(inc_);
  // Azimuth is brought into the range 0 to 360: -90 gives 270, and 450 gives 90.
  station.azimuth = std::fmod(t.number(azi_), 360.0);
  if (station.azimuth < 0) station.azimuth += 360;
  station.line = t.line();
  if (station.md < 0) {
    throw InputError(t.label(), t.line(),
                     "MD " + messageNumber(station.md) +
                         " lies above the datum, where a survey's MD is 0");
  }
  if (!(station.inclination >= 0 && station.inclination <= 180)) {
    throw InputError(t.label(), t.line(),
                     "inclination " + messageNumber(station.inclination) +
                         " lies outside 0 \u2026 180");
  }
  well.stations.push_back(station);
}

WellPath& TableReader::wellOf(std::string_view name) {
  // When each well's rows come together, a new name finishes and visits the well before it, so
  // only one well is held at a time.
  if (together_) {
    if (hasCurrent_ && current_.name == name) return current_;
    if (hasCurrent_) {
      finishWell(current_);
      visit_(current_);
    }
    // The stations' room is kept for the next well, which is most often
    // as long.
    std::vector<Station> stations = std::move(current_.stations);
    stations.clear();
    current_ = WellPath();
    current_.stations = std::move(stations);
    hasCurrent_ = true;
  } else {
    // The well of the last row is tried before the index lookup.
    if (!wells_.empty() && wells_.back().name == name) return wells_.back();
    std::string key(name);
    // Found before it is added: an emplace would make a node for every record.
    if (const auto it = index_.find(key); it != index_.end()) return wells_[it->second];
    index_.emplace(std::move(key), wells_.size());
    wells_.emplace_back();
  }
  WellPath& well = together_ ? current_ : wells_.back();
  well.name = std::string(name);
  well.file = table_.label();
  well.line = table_.line();
  well.arcs = survey_;
  // A survey tied in gains a station above its first.
  well.stations.reserve(runs_.records(well.name) + (survey_ ? 1 : 0));
  return well;
}

// A path's head is its first station. A survey's head and datum come from heads_, whose presence
// begin() ensured, and positionSurvey then computes every station's x, y and tvdss.
void TableReader::finishWell(WellPath& well) const {
  checkStationOrder(well);
  if (!survey_) {
    well.headX = well.stations.front().x;
    well.headY = well.stations.front().y;
    return;
  }
  const WellHead* head = heads_->find(well.name);
  if (!head) {
    throw InputError(table_.label(), well.line,
                     "well " + well.name + " has no head in " + heads_->file());
  }
  well.headX = head->x;
  well.headY = head->y;
  well.datum = head->kb;
  positionSurvey(well, head->x, head->y, head->kb);
}

void TableReader::finish() {
  // An unclosed quote is reported before any well is finished.
  table_.finish();
  if (!hasCurrent_ && wells_.empty()) {
    throw InputError(table_.label(), 0, "the table holds no well's station below its header");
  }
  if (together_) {
    if (!hasCurrent_) return;
    finishWell(current_);
    visit_(current_);
    return;
  }
  // All wells are checked before any is visited, so a fault in one stops the read before visit_
  // sees any well.
  for (WellPath& well : wells_) finishWell(well);
  for (const WellPath& well : wells_) visit_(well);
}

WellHeads readHeadTable(const WellText& text) {
  CsvTable table(text.label);
  std::size_t name = kNone, x = kNone, y = kNone, kb = kNone;
  WellHeads heads(text.label);
  for (int n = 1; n <= text.count(); ++n) {
    // take() answers false for the header and for lines that complete no record. The columns are
    // resolved at the header, and none is used before it.
    if (!table.take(text.line(n), n)) {
      if (n == table.headerLine()) {
        name = needColumn(table, {"well", "name", "id"}, "well, name or id");
        x = needColumn(table, {"x"}, "x");
        y = needColumn(table, {"y"}, "y");
        kb = needColumn(table, {"kb"}, "kb");
      }
      continue;
    }
    WellHead head{std::string(wellName(table, name)), table.number(x), table.number(y),
                  table.number(kb), table.line()};
    // A head beyond kWellReach on any axis is refused, as stations are by checkStationReach.
    for (const double value : {head.x, head.y, head.kb}) {
      if (std::fabs(value) > kWellReach) {
        throw InputError(text.label, head.line,
                         "the head of well " + head.name + " lies beyond " +
                             messageNumber(kWellReach) + " of 0, farther than any well reaches");
      }
    }
    // The name and line are copied before head is moved into heads. A non-null result from add()
    // is reported as the earlier head of the same well.
    const std::string wellName = head.name;
    const int line = head.line;
    if (const WellHead* before = heads.add(std::move(head))) {
      throw InputError(text.label, line,
                       "well " + wellName + " has a head on line " +
                           std::to_string(before->line) + " already");
    }
  }
  table.finish();
  // Checked only after the loop: a file of nothing but blank and '#' lines never reaches a header.
  if (table.headerLine() == 0) {
    throw InputError(text.label, 0,
                     "expected a header line naming columns well, x, y and kb, found none");
  }
  if (heads.heads().empty()) {
    throw InputError(text.label, 0, "the file holds no well head below its header");
  }
  return heads;
}

}  // namespace borehole
