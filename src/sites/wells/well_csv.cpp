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

std::size_t nameColumn(const CsvTable& table) { return table.column({"well", "name", "id"}); }

std::size_t needColumn(const CsvTable& table, std::initializer_list<const char*> names,
                       const std::string& wanted) {
  const std::size_t field = table.column(names);
  if (field == kNone) {
    throw InputError(table.label(), table.headerLine(), "the header names no column " + wanted);
  }
  return field;
}

std::string wellName(const CsvTable& table, std::size_t field) {
  const std::string_view name = table.text(field);
  if (name.empty()) {
    throw InputError(table.label(), table.line(),
                     "expected a well name in column " + quotedExcerpt(table.columnName(field)) +
                         " (field " + std::to_string(field + 1) + "), found an empty field");
  }
  return std::string(name);
}

// Where the depth of a path's station comes from: the first of z, tvdss,
// and tvd with kb that the header names.
struct PathColumns {
  std::size_t x, y;
  std::size_t z, tvdss, tvd, kb;
};

PathColumns pathColumns(const CsvTable& table) {
  PathColumns c{table.column({"x"}), table.column({"y"}), table.column({"z"}),
                table.column({"tvdss"}), table.column({"tvd"}), table.column({"kb"})};
  if (c.z == kNone && c.tvdss == kNone && c.tvd == kNone) {
    throw InputError(table.label(), table.headerLine(),
                     "the header names no column z (elevation), tvdss (depth below sea level) "
                     "or tvd (with kb)");
  }
  if (c.z == kNone && c.tvdss == kNone && c.kb == kNone) {
    throw InputError(table.label(), table.headerLine(),
                     "the header names column " + quotedExcerpt(table.columnName(c.tvd)) +
                         " and no column kb, the elevation of the datum it is measured from");
  }
  return c;
}

// The wells of a table as they come, each found again by its name.
class WellGroups {
public:
  WellGroups(const CsvTable& table, bool arcs) : table_(table), arcs_(arcs) {}

  WellPath& wellOf(std::string name) {
    const auto [it, added] = index_.emplace(name, wells_.size());
    if (added) {
      WellPath well;
      well.name = std::move(name);
      well.file = table_.label();
      well.line = table_.line();
      well.arcs = arcs_;
      wells_.push_back(std::move(well));
    }
    return wells_[it->second];
  }

  std::vector<WellPath>& wells() { return wells_; }

private:
  const CsvTable& table_;
  bool arcs_;
  std::vector<WellPath> wells_;
  std::unordered_map<std::string, std::size_t> index_;
};

std::vector<WellPath> readPaths(CsvTable& table, std::size_t name, std::size_t md) {
  const PathColumns c = pathColumns(table);
  WellGroups groups(table, false);
  while (table.next()) {
    WellPath& well = groups.wellOf(wellName(table, name));
    Station station;
    station.md = table.number(md);
    station.x = table.number(c.x);
    station.y = table.number(c.y);
    station.line = table.line();
    if (c.kb != kNone) {
      const double kb = table.number(c.kb);
      if (well.datum && *well.datum != kb) {
        throw InputError(table.label(), table.line(),
                         "kb " + messageNumber(kb) + " differs from " +
                             messageNumber(*well.datum) + ", the datum of well " + well.name +
                             " from line " + std::to_string(well.line));
      }
      well.datum = kb;
    }
    station.tvdss = c.z != kNone       ? -table.number(c.z)
                    : c.tvdss != kNone ? table.number(c.tvdss)
                                       : table.number(c.tvd) - *well.datum;
    well.stations.push_back(station);
  }
  for (WellPath& well : groups.wells()) {
    checkStationOrder(well);
    well.headX = well.stations.front().x;
    well.headY = well.stations.front().y;
  }
  return std::move(groups.wells());
}

std::vector<WellPath> readSurveys(CsvTable& table, std::size_t name, std::size_t md,
                                  const WellHeads* heads) {
  const std::size_t inc = needColumn(table, {"inc", "incl", "inclination"}, "inc, incl or inclination");
  const std::size_t azi = needColumn(table, {"azi", "azim", "azimuth"}, "azi, azim or azimuth");
  if (!heads) {
    throw InputError(table.label(), table.headerLine(),
                     "the file is a deviation survey, and no file gives the heads of its wells: "
                     "give them with --heads FILE (columns well, x, y and kb)");
  }
  WellGroups groups(table, true);
  while (table.next()) {
    WellPath& well = groups.wellOf(wellName(table, name));
    Station station;
    station.md = table.number(md);
    station.inclination = table.number(inc);
    station.azimuth = std::fmod(table.number(azi), 360.0);
    if (station.azimuth < 0) station.azimuth += 360;
    station.line = table.line();
    if (station.md < 0) {
      throw InputError(table.label(), table.line(),
                       "MD " + messageNumber(station.md) +
                           " lies above the datum, where a survey's MD is 0");
    }
    if (!(station.inclination >= 0 && station.inclination <= 180)) {
      throw InputError(table.label(), table.line(),
                       "inclination " + messageNumber(station.inclination) +
                           " lies outside 0 \u2026 180");
    }
    well.stations.push_back(station);
  }
  for (WellPath& well : groups.wells()) {
    checkStationOrder(well);
    const WellHead* head = heads->find(well.name);
    if (!head) {
      throw InputError(table.label(), well.line,
                       "well " + well.name + " has no head in " + heads->file);
    }
    well.headX = head->x;
    well.headY = head->y;
    well.datum = head->kb;
    positionSurvey(well, head->x, head->y, head->kb);
  }
  return std::move(groups.wells());
}

}  // namespace

bool isWellTable(const WellText& text) {
  const CsvTable table(text);
  return table.headerLine() > 0 &&
         (table.column({"md"}) != kNone || nameColumn(table) != kNone);
}

std::vector<WellPath> readWellTable(const WellText& text, const WellHeads* heads) {
  CsvTable table(text);
  const std::size_t name = needColumn(table, {"well", "name", "id"}, "well, name or id");
  const std::size_t md = needColumn(table, {"md"}, "md");
  // Positions given are taken as they are, before any survey beside them.
  if (table.column({"x"}) != kNone && table.column({"y"}) != kNone) {
    return readPaths(table, name, md);
  }
  if (table.column({"inc", "incl", "inclination"}) != kNone ||
      table.column({"azi", "azim", "azimuth"}) != kNone) {
    return readSurveys(table, name, md, heads);
  }
  throw InputError(text.label, table.headerLine(),
                   "the header names neither columns x and y (a path) nor inc and azi (a "
                   "survey)");
}

WellHeads readHeadTable(const WellText& text) {
  CsvTable table(text);
  if (table.headerLine() == 0) {
    throw InputError(text.label, 0,
                     "expected a header line naming columns well, x, y and kb, found none");
  }
  const std::size_t name = needColumn(table, {"well", "name", "id"}, "well, name or id");
  const std::size_t x = needColumn(table, {"x"}, "x");
  const std::size_t y = needColumn(table, {"y"}, "y");
  const std::size_t kb = needColumn(table, {"kb"}, "kb");
  WellHeads heads;
  heads.file = text.label;
  std::unordered_map<std::string, int> lineOf;
  while (table.next()) {
    WellHead head{wellName(table, name), table.number(x), table.number(y), table.number(kb),
                  table.line()};
    const auto [before, added] = lineOf.emplace(head.name, head.line);
    if (!added) {
      throw InputError(text.label, head.line,
                       "well " + head.name + " has a head on line " +
                           std::to_string(before->second) + " already");
    }
    heads.heads.push_back(std::move(head));
  }
  if (heads.heads.empty()) {
    throw InputError(text.label, 0, "the file holds no well head below its header");
  }
  return heads;
}

}  // namespace borehole
