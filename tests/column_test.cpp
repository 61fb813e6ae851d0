#include "model/column.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "expect_refusal.h"
#include "temp_file.h"

namespace borehole {
namespace {

// 4 x 3 nodes over 0...300 x 0...200: cells of 75 x 200/3.
const GridGeometry kFourByThree{0, 300, 0, 200, 4, 3};

TEST(FindCell, TakesTheNodeWhoseCellHoldsTheLocation) {
  struct Case {
    const char* what;
    GridGeometry grid;
    Location at;
    int column, row, node;
  };
  const double below = std::nextafter(300.0, 0.0);
  const Case cases[] = {
      {"worked example", kFourByThree, {160, 150}, 2, 2, 10},
      {"the minimum corner", kFourByThree, {0, 0}, 0, 0, 0},
      {"just inside the maximum corner", kFourByThree,
       {below, std::nextafter(200.0, 0.0)}, 3, 2, 11},
      {"exactly on the maximum edges", kFourByThree, {300, 200}, 3, 2, 11},
      {"the band below xMin truncates to column 0", kFourByThree, {-74.9, 10}, 0, 0, 0},
      {"the band below yMin truncates to row 0", kFourByThree, {80, -66}, 1, 0, 1},
      // Cells are narrower than the node spacing: not always the nearest node.
      {"three columns over 0...2, X = 0.6", {0, 2, 0, 1, 3, 1}, {0.6, 0.5}, 0, 0, 0},
      {"three columns over 0...2, X = 0.7", {0, 2, 0, 1, 3, 1}, {0.7, 0.5}, 1, 0, 1},
      {"an extent that runs downward", {300, 0, 0, 200, 4, 3}, {290, 0}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto cell = findCell(c.at, c.grid);
    ASSERT_TRUE(cell.has_value());
    EXPECT_EQ(cell->column, c.column);
    EXPECT_EQ(cell->row, c.row);
    EXPECT_EQ(cell->nodeIndex, c.node);
  }
}

TEST(FindCell, RefusesLocationsOutsideTheCells) {
  const Location cases[] = {
      {-75, 10},            // exactly one cell width below xMin
      {10, -200.0 / 3},     // exactly one cell height below yMin
      {300.5, 10},          // beyond xMax
      {10, 200.01},         // beyond yMax
      {NAN, 10},
      {10, INFINITY},
  };
  for (const Location& at : cases) {
    SCOPED_TRACE(std::to_string(at.x) + ", " + std::to_string(at.y));
    EXPECT_FALSE(findCell(at, kFourByThree).has_value());
  }
}

TEST(FindCell, TheOutsideMessageGivesTheRangesAccepted) {
  EXPECT_EQ(outsideMessage({400, 10}, kFourByThree, "a.grd"),
            "the location (400, 10) lies outside the grid of a.grd: X must lie "
            "between -75 (excluded) and 300 (included), Y between "
            "-66.66666667 (excluded) and 200 (included)");
}

// Project files name the fixtures in tests/data, where the tests run.
SliceTable tableOf(getProjectFile& reader, const TempFile& file) {
  return loadProject(file.c_str(), reader);
}

std::string project(const std::vector<std::string>& grids) {
  std::string text = std::to_string(grids.size()) + "\n";
  for (std::size_t k = 0; k < grids.size(); ++k) {
    text += "- " + grids[k] + " S" + std::to_string(k) + " (1,2,3)\n";
  }
  return text + "160\n150\n100\n";
}

TEST(ExtractColumns, TakesEverySlicesValueAtTheNodeInProjectOrder) {
  TempFile file(project({"four_by_three_a.grd", "four_by_three_b.grd",
                         "four_by_three_a.grd", "four_by_three_elsewhere.grd"}));
  getProjectFile reader;
  const SliceTable table = tableOf(reader, file);
  getGRID grid;
  const Borehole b =
      extractColumns(table, grid, {{160, 150}, {0, 0}, {999, 0}, {299, 199}});
  EXPECT_EQ(b.points_per_slice, 12);
  ASSERT_EQ(b.columns.size(), 4u);
  // Node 10 in each; the same file twice gives the same value twice; a grid
  // of the same counts over another extent gives its own node 10.
  EXPECT_EQ(b.columns[0].zValue, (std::vector<double>{110, 60, 110, 310}));
  EXPECT_EQ(b.columns[1].zValue, (std::vector<double>{100, 50, 100, 300}));
  EXPECT_FALSE(b.columns[2].cell.has_value());
  EXPECT_TRUE(b.columns[2].zValue.empty());
  EXPECT_EQ(b.columns[3].cell->nodeIndex, 11);
  EXPECT_EQ(b.columns[3].zValue, (std::vector<double>{111, 61, 111, 311}));
}

TEST(ExtractColumns, OneSliceGivesOneValue) {
  TempFile file(project({"four_by_three_b.grd"}));
  getProjectFile reader;
  getGRID grid;
  const Borehole b = extractColumns(tableOf(reader, file), grid, {{160, 150}});
  EXPECT_EQ(b.columns[0].zValue, (std::vector<double>{60}));
}

TEST(ExtractColumns, KeepsABlankedValueAsItIs) {
  TempFile file(project({"four_by_three_a.grd", "blanked_node_10.grd"}));
  getProjectFile reader;
  getGRID grid;
  const Borehole b = extractColumns(tableOf(reader, file), grid, {{160, 150}});
  EXPECT_EQ(b.columns[0].zValue[1], 1.70141e38);
  EXPECT_TRUE(isBlank(b.columns[0].zValue[1]));
  EXPECT_FALSE(isBlank(b.columns[0].zValue[0]));
}

TEST(ExtractColumns, RefusesGridsThatCannotServeNamingGridAndSlice) {
  struct Case {
    const char* what;
    std::vector<std::string> grids;
    std::string file;
    std::string message;
  };
  const std::string listed = "', listed on line ";
  const Case cases[] = {
      {"no columns", {"no_columns.grd"}, "no_columns.grd",
       "the grid has no nodes (0 columns x 3 rows), so no column can be taken "
       "from it (slice 0 'S0"},
      {"no width", {"no_width.grd"}, "no_width.grd",
       "the grid covers no area (X from 5 to 5, Y from 0 to 200): the first "
       "and last column and row must differ (slice 0 'S0"},
      {"other counts", {"four_by_three_a.grd", "five_by_three.grd"},
       "five_by_three.grd",
       "the grid has 5 columns x 3 rows, but slice 0's grid four_by_three_a.grd "
       "has 4 x 3: every slice needs the same columns and rows (slice 1 'S1"},
      {"an infinite value at the node", {"four_by_three_a.grd", "infinite_node_10.grd"},
       "infinite_node_10.grd",
       "the value at node 10 (column 2, row 2) is inf, not a finite number "
       "(slice 1 'S1"},
      {"a grid that cannot be opened", {"four_by_three_a.grd", "missing.grd"},
       "missing.grd", "cannot open: No such file or directory (slice 1 'S1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(project(c.grids));
    getProjectFile reader;
    const SliceTable table = tableOf(reader, file);
    getGRID grid;
    const int slice = static_cast<int>(c.grids.size()) - 1;
    expectRefusal([&] { extractColumns(table, grid, {{160, 150}}); }, c.file, 0,
                  c.message + listed + std::to_string(slice + 2) + " of " + file.path() + ")");
  }
}

TEST(ExtractColumns, TheMethodChoosesTheValueAndEveryLocationGetsItsCorners) {
  getProjectFile reader;
  const SliceTable table = loadProject("readings.prj", reader);
  getGRID grid;
  // (5, 105): the cell rule takes node 3; the four nodes around are 0, 1, 3, 4.
  const Borehole cell = extractColumns(table, grid, {{5, 105}});
  EXPECT_EQ(cell.columns[0].zValue, (std::vector<double>{4, 3, 3}));
  EXPECT_EQ(cell.columns[0].corners->nodes, (std::array<int, 4>{0, 1, 3, 4}));
  EXPECT_EQ(cell.columns[0].cornerValues[1], (std::array<double, 4>{0, 1, 3, 9}));

  const Borehole interpolated =
      extractColumns(table, grid, {{5, 105}, {-3, 105}, {20, 110}}, Method::bilinear);
  EXPECT_EQ(interpolated.columns[0].zValue, (std::vector<double>{3, 3.25, kBlankValue}));
  // The cell rule's band below xMin is outside the nodes.
  EXPECT_FALSE(interpolated.columns[1].cell.has_value());
  // At the last node the blanked node 4 has no weight, but blanks the value.
  EXPECT_EQ(interpolated.columns[2].zValue, (std::vector<double>{6, 5, kBlankValue}));
  EXPECT_EQ(outsideMessage({-3, 105}, interpolated.geometry, "three_by_two.grd", true),
            "the location (-3, 105) lies outside the grid of three_by_two.grd: X must lie "
            "between 0 and 20 (both included), Y between 100 and 110 (both included)");
}

TEST(ExtractColumns, AGridBesideTheProjectIsPointedOut) {
  getProjectFile reader;
  const SliceTable table = loadProject("beside/beside.prj", reader);
  getGRID grid;
  expectRefusal([&] { extractColumns(table, grid, {{0, 0}}); }, "beside.grd", 0,
                "cannot open: No such file or directory (slice 0 'Beside', listed "
                "on line 2 of beside/beside.prj); a file 'beside/beside.grd' "
                "stands beside the project file, but grid paths are taken from "
                "the working directory: run from the project's folder or write "
                "the path from here");
}

}  // namespace
}  // namespace borehole
