// The wide layout: a row per location, each slice's fields side by side;
// and the table of tops, a row per well.
#include "render/log/wide_log.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "render/log/csv_columns.h"
#include "support/column_of.h"

namespace borehole {
namespace {

// Three slices, the first two of one name.
Project topTopBase() {
  Project p;
  p.path = "p.prj";
  p.slices = {{"Top", "", {1, 2, 3}, 0}, {"Top", "", {1, 2, 3}, 0}, {"Base", "", {1, 2, 3}, 0}};
  return p;
}

// A location read on every slice, one whose middle slice is blank, one
// outside every grid.
std::vector<LocationColumn> threeLocations() {
  return {columnOf({160, 150}, Cell{2, 2, 10}, {100.25, 80, 50.125}),
          columnOf({0.5, -2}, Cell{0, 0, 0}, {100, 1.70141e38, 40}),
          outsideColumn({999, 0}, 3)};
}

std::string wide(LogFormat format, LogSettings settings, const std::vector<std::string>& names) {
  const Project project = topTopBase();
  const std::vector<LocationColumn> columns = threeLocations();
  settings.wide = true;
  std::ostringstream out;
  const auto writer = makeLogWriter(format, out, project, settings);
  writer->begin(columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) writer->write({names[i], std::nullopt}, columns[i]);
  writer->end();
  return out.str();
}

TEST(WideLayout, GivesARowPerLocationWithARepeatedNameNumberedAndBlanksEmpty) {
  LogSettings named;
  named.named = true;
  EXPECT_EQ(wide(LogFormat::csv, named, {"W 1", "", "far"}),
            "x,y,id,Top,Top_2,Base\n"
            "160,150,W 1,100.25,80,50.125\n"
            "0.5,-2,,100,,40\n"
            "999,0,far,,,\n");
  // The thicknesses of the first: 100.25 - 80 and 80 - 50.125; the last
  // slice has none, and the blank leaves both around it empty.
  std::string error;
  LogSettings chosen;
  chosen.columns = *chooseFields("y,thickness,status", locationFields(false), error);
  EXPECT_EQ(wide(LogFormat::csv, chosen, {"", "", ""}),
            "y,Top_thickness,Top_status,Top_2_thickness,Top_2_status,Base_thickness,Base_status\n"
            "150,20.25,ok,29.875,ok,,ok\n"
            "-2,,ok,,blank,,ok\n"
            "0,,outside,,outside,,outside\n");
  EXPECT_EQ(wide(LogFormat::json, chosen, {"", "", ""}),
            "[\n"
            "  {\"y\": 150, \"Top_thickness\": 20.25, \"Top_status\": \"ok\", \"Top_2_thickness\": "
            "29.875, \"Top_2_status\": \"ok\", \"Base_thickness\": null, \"Base_status\": \"ok\"},\n"
            "  {\"y\": -2, \"Top_thickness\": null, \"Top_status\": \"ok\", \"Top_2_thickness\": "
            "null, \"Top_2_status\": \"blank\", \"Base_thickness\": null, \"Base_status\": \"ok\"},\n"
            "  {\"y\": 0, \"Top_thickness\": null, \"Top_status\": \"outside\", \"Top_2_thickness\": "
            "null, \"Top_2_status\": \"outside\", \"Base_thickness\": null, \"Base_status\": "
            "\"outside\"}\n"
            "]\n");
}

// The CSV rows of out after its heading, each cut into its fields (a
// quoted field kept as written).
std::vector<std::vector<std::string>> csvRows(const std::string& out) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(out);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    rows.emplace_back();
    std::string field;
    bool quoted = false;
    for (const char c : line) {
      if (c == '"') quoted = !quoted;
      if (c == ',' && !quoted) {
        rows.back().push_back(field);
        field.clear();
      } else {
        field += c;
      }
    }
    rows.back().push_back(field);
  }
  return rows;
}

// A field chosen alone is made apart from the whole record: each must be
// the whole record's field, on a read, a blank and an outside location,
// named with a comma, in a section and at a datum.
TEST(ChosenColumns, EachFieldIsTheWholeRecordsField) {
  Project project = topTopBase();
  project.slices[2].name = "Base, \"lower\"";
  const std::vector<LocationColumn> columns = threeLocations();
  const std::vector<std::string> names = {"W, 1", "", "far"};
  auto run = [&](LogSettings settings) {
    settings.along = {{0, 0}, {1, 1}};
    settings.datum = 90;
    std::ostringstream out;
    const auto writer = makeLogWriter(LogFormat::csv, out, project, settings);
    writer->begin(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
      writer->write({names[i], 12.5 * static_cast<double>(i)}, columns[i]);
    }
    writer->end();
    return csvRows(out.str());
  };
  for (const std::optional<int> decimals : {std::optional<int>(), std::optional<int>(1)}) {
    LogSettings whole;
    whole.decimals = decimals;
    const auto all = run(whole);
    ASSERT_EQ(all.size(), 9u);
    const std::vector<std::string> fields = locationFields(true);
    for (std::size_t f = 0; f < fields.size(); ++f) {
      SCOPED_TRACE(fields[f]);
      LogSettings one = whole;
      one.columns = {f};
      const auto chosen = run(one);
      ASSERT_EQ(chosen.size(), all.size());
      for (std::size_t r = 0; r < all.size(); ++r) {
        ASSERT_EQ(chosen[r].size(), 1u);
        EXPECT_EQ(chosen[r][0], all[r][f]) << "row " << r;
      }
    }
  }
}

// A pick of slice 0 (elevation -tvdss), its MD and whether it goes down.
WellRecord pickAt(double md, double tvdss, bool down, int slice = 0) {
  WellRecord r;
  r.slice = slice;
  r.md = md;
  r.z = -tvdss;
  r.down = down;
  r.x = md / 10;
  return r;
}

// A horizontal well that undulates through the surface: down three times,
// the deepest of them the second, up between them and once more at the end,
// deeper than any down pick.
const std::vector<WellRecord> kUndulating = {
    pickAt(100, 1000, true), pickAt(200, 990, false), pickAt(300, 1030, true),
    pickAt(400, 995, false), pickAt(500, 1010, true), pickAt(600, 1050, false)};

TEST(TopsTable, TakesTheFirstTheLastOrTheDeepestDownPick) {
  const struct {
    PickChoice choice;
    double md;
  } cases[] = {{PickChoice::first, 100}, {PickChoice::last, 500}, {PickChoice::deepest, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.md);
    const WellRecord* pick = chosenPick(kUndulating, 0, c.choice, ValueSense::elevation);
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->md, c.md);
  }
  // A slice crossed only on the way up takes its up picks; one never
  // crossed has none.
  const std::vector<WellRecord> upOnly = {pickAt(100, 1000, false), pickAt(300, 1040, false)};
  EXPECT_EQ(chosenPick(upOnly, 0, PickChoice::deepest, ValueSense::elevation)->md, 300);
  EXPECT_EQ(chosenPick(upOnly, 1, PickChoice::first, ValueSense::elevation), nullptr);
}

TEST(TopsTable, GivesARowPerWellAndSaysWhyASliceHasNoPick) {
  Project project;
  project.path = "p.prj";
  project.slices = {{"Top", "", {1, 2, 3}, 0}, {"Base", "", {1, 2, 3}, 0}};
  WellRecord above;
  above.slice = 1;
  above.status = WellStatus::above;
  std::vector<WellRecord> records = kUndulating;
  records.push_back(above);
  WellPath well;
  well.name = "H 1";
  std::string error;
  const auto columns = *chooseFields("well,md,tvdss,status", topsFields(), error);
  std::ostringstream out;
  const auto writer =
      makeTopsWriter(LogFormat::csv, out, project, columns, PickChoice::deepest, ValueSense::elevation);
  writer->begin();
  writer->write(well, records);
  writer->end();
  EXPECT_EQ(out.str(),
            "well,Top_md,Top_tvdss,Top_status,Base_md,Base_tvdss,Base_status\n"
            "H 1,300,1030,ok,,,above\n");
  // To a count of decimals, the empty cells still empty.
  std::ostringstream rounded;
  const auto tops = makeTopsWriter(LogFormat::csv, rounded, project, columns, PickChoice::deepest,
                                   ValueSense::elevation, 1);
  tops->begin();
  tops->write(well, records);
  EXPECT_EQ(rounded.str(),
            "well,Top_md,Top_tvdss,Top_status,Base_md,Base_tvdss,Base_status\n"
            "H 1,300.0,1030.0,ok,,,above\n");
}

}  // namespace
}  // namespace borehole
