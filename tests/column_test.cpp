#include "model/column/column.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "grid/held_grids.h"
#include "support/endless_fifo.h"
#include "support/expect_refusal.h"
#include "model/column/slice_reading.h"
#include "support/fed_fifo.h"
#include "support/temp_file.h"

namespace borehole {
namespace {

// 4 x 3 nodes over 0...300 x 0...200: cells of 75 x 200/3.
const GridLattice kFourByThree{4, 3, 0, 300, 0, 200};

TEST(FindCell, TakesTheNodeWhoseCellHoldsTheLocation) {
  struct Case {
    const char* what;
    GridLattice grid;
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
      {"three columns over 0...2, X = 0.6", {3, 1, 0, 2, 0, 1}, {0.6, 0.5}, 0, 0, 0},
      {"three columns over 0...2, X = 0.7", {3, 1, 0, 2, 0, 1}, {0.7, 0.5}, 1, 0, 1},
      {"an extent that runs downward", {4, 3, 300, 0, 0, 200}, {290, 0}, 0, 0, 0},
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

TEST(FindCell, AOneRowOrOneColumnGridBorrowsTheOtherAxisCellSize) {
  // Three columns over 0...30 at Y 7: cells of 10 along X, and the row
  // holds Y within 10 of 7.
  const GridLattice row{3, 1, 0, 30, 7, 7};
  const GridLattice column{1, 4, 5, 5, 0, 40};  // cells of 10 along Y
  struct Case {
    const char* what;
    const GridLattice* grid;
    Location at;
    int node;  // -1: outside
  };
  const Case cases[] = {
      {"on the row", &row, {15, 7}, 1},
      {"above the row, within a cell", &row, {29, 16.9}, 2},
      {"below the row, within a cell", &row, {0, -2.9}, 0},
      {"one cell above the row", &row, {15, 17}, -1},
      {"one cell below the row", &row, {15, -3}, -1},
      {"beside the column, within a cell", &column, {-4.9, 35}, 3},
      {"one cell beside the column", &column, {15, 35}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto cell = findCell(c.at, *c.grid);
    EXPECT_EQ(cell ? cell->nodeIndex : -1, c.node);
  }
  EXPECT_EQ(outsideMessage({15, 30}, row, "row.grd"),
            "the location (15, 30) lies outside the grid of row.grd: X must lie between -10 "
            "(excluded) and 30 (included), Y between -3 and 17 (both excluded)");
}

TEST(FindCell, APixelRasterTakesThePixelThatHoldsTheLocation) {
  // 4 x 2 pixels of 10 x 5 over X 100...140, Y 0...10: centres at 105 ...
  // 135 and 2.5, 7.5. Rows count from the lowest Y, as every lattice's do.
  GridLattice raster{4, 2, 105, 135, 2.5, 7.5};
  raster.registration = Registration::pixel;
  raster.pixelWidth = 10;
  raster.pixelHeight = 5;
  struct Case {
    const char* what;
    Location at;
    int node;
  };
  const Case cases[] = {
      {"the lower left corner", {100, 0}, -1},  // the bottom edge is the next raster's
      {"just above the lower left corner", {100, 0.001}, 0},
      {"the top left corner", {100, 10}, 4},
      {"just left of a pixel edge", {119.999, 6}, 5},
      {"on a pixel edge", {120, 6}, 6},
      {"the right edge", {140, 6}, -1},
      {"left of the raster", {99.9, 6}, -1},
      {"above the raster", {110, 10.1}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto cell = findCell(c.at, raster);
    EXPECT_EQ(cell ? cell->nodeIndex : -1, c.node);
  }
}

// Regression: a raster of 1e308 pixels put (0.5, 0.5), inside its first
// pixel, outside: its edges overflowed, and a quotient rounded onto an edge.
TEST(FindCell, ARasterReachingBeyondTheLargestDoubleHoldsItsLocations) {
  // 2 x 1 pixels of 1e308 with centres at 5e307 and 1.5e308, Y 5e307: X from
  // 0 to 2e308 (beyond every double), Y from 0 (excluded) to 1e308.
  GridLattice east{2, 1, 5e307, 1.5e308, 5e307, 5e307};
  east.registration = Registration::pixel;
  east.pixelWidth = east.pixelHeight = 1e308;
  // The same to the west: X from -2e308 to 0.
  GridLattice west = east;
  west.xMin = -1.5e308;
  west.xMax = -5e307;
  struct Case {
    const char* what;
    const GridLattice* grid;
    Location at;
    int node;  // -1: outside
  };
  const Case cases[] = {
      {"just inside the first pixel", &east, {0.5, 0.5}, 0},
      {"on the left edge", &east, {0, 0.5}, 0},
      {"on the edge between the pixels", &east, {1e308, 0.5}, 1},
      {"at the largest double, short of the right edge", &east, {DBL_MAX, 0.5}, 1},
      {"the smallest step above the bottom edge", &east, {0.5, 4.9e-324}, 0},
      {"on the bottom edge", &east, {0.5, 0}, -1},
      {"on the top edge", &east, {0.5, 1e308}, 0},
      {"left of the raster", &east, {-0.5, 0.5}, -1},
      {"at the lowest double, past the left edge", &west, {-DBL_MAX, 0.5}, 0},
      {"just inside the last pixel", &west, {-0.5, 0.5}, 1},
      {"on the right edge", &west, {0, 0.5}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto cell = findCell(c.at, *c.grid);
    EXPECT_EQ(cell ? cell->nodeIndex : -1, c.node);
  }
}

TEST(FindCell, TheOutsideMessageOfARasterGivesItsEdges) {
  // The raster of the pixel test: X 100...140, Y 0...10; and the one
  // reaching beyond the largest double.
  GridLattice raster{4, 2, 105, 135, 2.5, 7.5};
  raster.registration = Registration::pixel;
  raster.pixelWidth = 10;
  raster.pixelHeight = 5;
  GridLattice huge{2, 1, 5e307, 1.5e308, 5e307, 5e307};
  huge.registration = Registration::pixel;
  huge.pixelWidth = huge.pixelHeight = 1e308;
  // A pixel holds its left and top edges, not its right and bottom ones.
  EXPECT_EQ(outsideMessage({100, 0}, raster, "r.tif"),
            "the location (100, 0) lies outside the grid of r.tif: X must lie between 100 "
            "(included) and 140 (excluded), Y between 0 (excluded) and 10 (included)");
  EXPECT_EQ(outsideMessage({-1, 0.5}, huge, "huge.asc"),
            "the location (-1, 0.5) lies outside the grid of huge.asc: X must lie between 0 "
            "(included) and 2e+308 (excluded), Y between 0 (excluded) and 1e+308 (included)");
}

TEST(FindCell, NeverGivesAnIndexOffTheLatticeWhateverTheLocation) {
  const GridLattice grids[] = {kFourByThree, {3, 1, 0, 30, 7, 7}, {4, 3, 300, 0, 0, 200}};
  const double odd[] = {0, -0.0, 1e308, -1e308, 4.9e-324, NAN, INFINITY, -INFINITY,
                        std::nextafter(300.0, 0.0), 299.99999999999994, -74.99999999999999};
  for (const GridLattice& grid : grids) {
    for (const double x : odd) {
      for (const double y : odd) {
        const auto cell = findCell({x, y}, grid);
        if (cell) {
          EXPECT_GE(cell->column, 0);
          EXPECT_LT(cell->column, grid.ncols);
          EXPECT_GE(cell->row, 0);
          EXPECT_LT(cell->row, grid.nrows);
        }
        const Corners corners = findCorners({x, y}, grid);
        for (const int node : corners.nodes) {
          EXPECT_GE(node, 0);
          EXPECT_LT(node, grid.ncols * grid.nrows);
        }
      }
    }
  }
}

TEST(CheckLattice, RefusesLatticesThatCannotLocate) {
  struct Case {
    const char* what;
    GridLattice grid;
    const char* message;
  };
  const Case cases[] = {
      {"an extent whose span overflows", {4, 2, -1e308, 1e308, -1e308, 1e308},
       "the grid's X from -1e+308 to 1e+308 spans more than a number can hold"},
      {"an extent that is not finite", {4, 2, 0, INFINITY, 0, 1},
       "the grid's X from 0 to inf is not finite"},
      {"cells too small to tell apart", {4, 2, 0, 4.9e-324, 0, 1},
       "the grid's cells along X are too small to tell apart (X from 0 to 4.940656458e-324 "
       "over 4 nodes)"},
      {"a single point", {1, 1, 5, 5, 7, 7},
       "the grid covers no area (X from 5 to 5, Y from 7 to 7): the first and last column "
       "or row must differ"},
      {"no rows", {3, 0, 0, 1, 0, 1},
       "the grid has no nodes (3 columns x 0 rows), so no column can be taken from it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectRefusal([&] { checkLattice(c.grid, "g.grd", 3); }, "g.grd", 3, c.message);
  }
  checkLattice({3, 1, 0, 30, 7, 7}, "row.grd");  // a single row is a grid
  checkLattice({4, 3, 300, 0, 0, 200}, "reversed.grd");
}

TEST(FindCell, TheOutsideMessageGivesTheRangesAccepted) {
  EXPECT_EQ(outsideMessage({400, 10}, kFourByThree, "a.grd"),
            "the location (400, 10) lies outside the grid of a.grd: X must lie "
            "between -75 (excluded) and 300 (included), Y between "
            "-66.66666667 (excluded) and 200 (included)");
}

// Project files name the fixtures in tests/data, where the tests run.
Project tableOf(const TempFile& file) {
  return loadProject(file.path());
}

std::string project(const std::vector<std::string>& grids) {
  std::string text = std::to_string(grids.size()) + "\n";
  for (std::size_t k = 0; k < grids.size(); ++k) {
    text += "- " + grids[k] + " S" + std::to_string(k) + " (1,2,3)\n";
  }
  return text + "160\n150\n100\n";
}

std::vector<double> valuesOf(const LocationColumn& column) { return column.zValues(); }

TEST(ReadBorehole, TakesEverySlicesValueAtItsOwnGridsCellInProjectOrder) {
  TempFile file(project({"four_by_three_a.grd", "four_by_three_b.grd",
                         "four_by_three_a.grd", "four_by_three_elsewhere.grd"}));
  const Project table = tableOf(file);
  const std::vector<Location> at = {{160, 150}, {0, 0}, {999, 0}, {299, 199}, {1160, 650}};
  const Borehole b = readBorehole(table, at);
  // Node 10 in each of the first three; the same file twice gives the same
  // value twice. The last grid has the same counts over another extent: the
  // location is not on it.
  const LocationColumn first = b.columnAt(at[0]);
  EXPECT_EQ(first.cell->nodeIndex, 10);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(first.slices[static_cast<std::size_t>(k)].cell->nodeIndex, 10);
  EXPECT_EQ(first.slices[0].value, 110);
  EXPECT_EQ(first.slices[1].value, 60);
  EXPECT_EQ(first.slices[2].value, 110);
  EXPECT_FALSE(first.slices[3].cell.has_value());
  const auto messages = b.outsideMessages(first, table);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "the location (160, 150) lies outside the grid of "
                         "four_by_three_elsewhere.grd: X must lie between 925 (excluded) and "
                         "1300 (included), Y between 433.3333333 (excluded) and 700 "
                         "(included) (slice 3 'S3', listed on line 5 of " + file.path() + ")");

  EXPECT_EQ(valuesOf(b.columnAt(at[1])), (std::vector<double>{100, 50, 100, 0}));
  EXPECT_FALSE(b.columnAt(at[2]).cell.has_value());
  EXPECT_EQ(b.columnAt(at[3]).cell->nodeIndex, 11);
  // (1160, 650) is column 2, row 2 of the last grid: its node 10.
  const LocationColumn elsewhere = b.columnAt(at[4]);
  EXPECT_FALSE(elsewhere.cell.has_value());
  EXPECT_EQ(elsewhere.slices[3].cell->nodeIndex, 10);
  EXPECT_EQ(elsewhere.slices[3].value, 310);
  // Regression: slice 0's message alone lacked the slice and its line.
  // Slices 0 to 2 share one grid: one message, naming the first of them.
  EXPECT_EQ(b.outsideMessages(elsewhere, table),
            std::vector<std::string>{
                "the location (1160, 650) lies outside the grid of four_by_three_a.grd: X must "
                "lie between -75 (excluded) and 300 (included), Y between -66.66666667 "
                "(excluded) and 200 (included) (slice 0 'S0', listed on line 2 of " +
                file.path() + ")"});
}

// A grid's warning reaches the reading's, naming the slice: here a text
// grid of more values than its header announces, read as the header says.
TEST(ReadBorehole, AGridOfMoreValuesThanItsHeaderAnnouncesIsReadAndWarnedOf) {
  TempFile grid("DSAA\n4 3\n0 300\n0 200\n100 111\n100 101 102 103\n104 105 106 107\n"
                "108 109 110 111\n112 113\n",
                ".grd");
  TempFile file(project({"four_by_three_b.grd", grid.path()}));
  const Borehole b = readBorehole(tableOf(file), {{160, 150}});
  EXPECT_EQ(valuesOf(b.columnAt({160, 150})), (std::vector<double>{60, 110}));
  ASSERT_EQ(b.warnings.size(), 1u);
  EXPECT_EQ(b.warnings[0].text(),
            grid.path() + ":9: found 14 values, the header announces 12 (4 columns x 3 rows): "
                          "the rest are ignored (slice 1 'S1', listed on line 3 of " +
                file.path() + ")");
}

TEST(ReadBorehole, GridsOfOtherCountsAreEachReadOnTheirOwnLattice) {
  TempFile file(project({"four_by_three_a.grd", "five_by_three.grd"}));
  const Borehole b = readBorehole(tableOf(file), {{160, 150}});
  const LocationColumn column = b.columnAt({160, 150});
  // Five columns over 0...300: cells of 60, so X 160 is column 2; row 2.
  EXPECT_EQ(column.slices[1].cell->nodeIndex, 12);
  EXPECT_EQ(valuesOf(column), (std::vector<double>{110, 12}));
  EXPECT_NE(column.slices[1].lattice, column.slices[0].lattice);
}

TEST(ReadBorehole, OneSliceGivesOneValue) {
  TempFile file(project({"four_by_three_b.grd"}));
  const Borehole b = readBorehole(tableOf(file), {{160, 150}});
  EXPECT_EQ(valuesOf(b.columnAt({160, 150})), (std::vector<double>{60}));
}

TEST(ReadBorehole, KeepsABlankedValueAsItIs) {
  TempFile file(project({"four_by_three_a.grd", "blanked_node_10.grd"}));
  const Borehole b = readBorehole(tableOf(file), {{160, 150}});
  const LocationColumn column = b.columnAt({160, 150});
  EXPECT_EQ(column.slices[1].value, 1.70141e38);
  EXPECT_TRUE(column.slices[1].blank);
  EXPECT_FALSE(column.slices[0].blank);
}

TEST(ReadBorehole, RefusesGridsThatCannotServeNamingGridAndSlice) {
  struct Case {
    const char* what;
    std::vector<std::string> grids;
    std::string file;
    int line;  // the header line of the counts where the lattice is refused
    std::string message;
  };
  const std::string listed = "', listed on line ";
  const Case cases[] = {
      {"no columns", {"no_columns.grd"}, "no_columns.grd", 2,
       "the grid has no nodes (0 columns x 3 rows), so no column can be taken "
       "from it (slice 0 'S0"},
      {"no width", {"no_width.grd"}, "no_width.grd", 2,
       "the grid's 2 nodes along X all lie at 5: the first and last must differ (slice 0 'S0"},
      {"an infinite value at the node", {"four_by_three_a.grd", "infinite_node_10.grd"},
       "infinite_node_10.grd", 0,
       "the value at node 10 (column 2, row 2) is inf, not a finite number "
       "(slice 1 'S1"},
      {"a grid that cannot be opened", {"four_by_three_a.grd", "missing.grd"},
       "missing.grd", 0, "cannot open: No such file or directory (slice 1 'S1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(project(c.grids));
      const Project table = tableOf(file);
    const int slice = static_cast<int>(c.grids.size()) - 1;
    expectRefusal([&] { readBorehole(table, {{160, 150}}); }, c.file, c.line,
                  c.message + listed + std::to_string(slice + 2) + " of " + file.path() + ")");
  }
}

// Guards the column and row a refusal names for its node: node 7 of four
// columns is column 3 (7 % 4), row 1 (7 / 4), not the other way round.
TEST(ReadBorehole, ARefusalNamesTheColumnAndRowOfItsNode) {
  TempFile file(project({"infinite_node_7.grd"}));
  const Project table = tableOf(file);
  // (260, 100): cells of 75 x 200/3 give column 3, row 1.
  expectRefusal([&] { readBorehole(table, {{260, 100}}); }, "infinite_node_7.grd", 0,
                "the value at node 7 (column 3, row 1) is inf, not a finite number "
                "(slice 0 'S0', listed on line 2 of " + file.path() + ")");
}

// Guards the thickness band of two slices on different lattices: the
// upper band's low end less the lower band's high end, up to the upper's
// high end less the lower's low end.
TEST(ReadBorehole, OnTwoLatticesTheThicknessBandIsTheRangeTheTwoBandsAllow) {
  TempFile file(project({"four_by_three_a.grd", "five_by_three.grd"}));
  const LocationColumn column = readBorehole(tableOf(file), {{160, 150}}).columnAt({160, 150});
  const auto r = readingsOf(column);
  // (160, 150) lies among nodes 5, 6, 9 and 10 of the first grid (105, 106,
  // 109, 110), and, nodes every 75 along X, among nodes 7, 8, 12 and 13 of
  // the second (7, 8, 12, 13): thicknesses from 105 - 13 to 110 - 7.
  EXPECT_EQ(*r[0].band, (Span{105, 110}));
  EXPECT_EQ(*r[1].band, (Span{7, 13}));
  EXPECT_EQ(*r[0].thicknessBand, (Span{92, 103}));
}

// Regression: the cell method refused a value that is not finite at a
// neighbour node, which only the band shows.
TEST(ReadBorehole, TheCellMethodTakesANonFiniteNeighbourAsNoBand) {
  TempFile file(project({"infinite_node_10.grd"}));
  const Project table = tableOf(file);
  // (100, 120): the cell's node is 5; node 10 is one of the four around it.
  const Borehole b = readBorehole(table, {{140, 120}});
  const LocationColumn column = b.columnAt({140, 120});
  EXPECT_EQ(column.slices[0].cell->nodeIndex, 5);
  EXPECT_EQ(column.slices[0].value, 55);
  const auto readings = readingsOf(column);
  EXPECT_FALSE(readings[0].band.has_value());
  expectRefusal([&] { readBorehole(table, {{140, 120}}, Method::bilinear); },
                "infinite_node_10.grd", 0,
                "the value at node 10 (column 2, row 2) is inf, not a finite number "
                "(slice 0 'S0', listed on line 2 of " + file.path() + ")");
}

TEST(ReadBorehole, TheMethodChoosesTheValueAndEveryLocationGetsItsCorners) {
  const Project table = loadProject("readings.prj");
  // (5, 105): the cell rule takes node 3; the four nodes around are 0, 1, 3, 4.
  const LocationColumn cell = readBorehole(table, {{5, 105}}).columnAt({5, 105});
  EXPECT_EQ(valuesOf(cell), (std::vector<double>{4, 3, 3}));
  EXPECT_EQ(cell.slices[0].corners.nodes, (std::array<int, 4>{0, 1, 3, 4}));
  EXPECT_EQ(cell.slices[1].cornerValues, (std::array<double, 4>{0, 1, 3, 9}));

  const Borehole interpolated =
      readBorehole(table, {{5, 105}, {-3, 105}, {20, 110}}, Method::bilinear);
  EXPECT_EQ(valuesOf(interpolated.columnAt({5, 105})),
            (std::vector<double>{3, 3.25, 1.70141e38}));
  // The cell rule's band below xMin is outside the nodes.
  EXPECT_FALSE(interpolated.columnAt({-3, 105}).cell.has_value());
  // At the last node the blanked node 4 has no weight, but blanks the value.
  const LocationColumn corner = interpolated.columnAt({20, 110});
  EXPECT_EQ(valuesOf(corner), (std::vector<double>{6, 5, 1.70141e38}));
  EXPECT_TRUE(corner.slices[2].blank);
  EXPECT_EQ(outsideMessage({-3, 105}, interpolated.slices[0].lattice, "three_by_two.grd", true),
            "the location (-3, 105) lies outside the grid of three_by_two.grd: X must lie "
            "between 0 and 20 (both included), Y between 100 and 110 (both included)");
}

TEST(ExtractColumns, AGridBesideTheProjectIsPointedOut) {
  const Project table = loadProject("beside/beside.prj");
  expectRefusal([&] { readBorehole(table, {{0, 0}}); }, "beside.grd", 0,
                "cannot open: No such file or directory (slice 0 'Beside', listed "
                "on line 2 of beside/beside.prj); a file 'beside/beside.grd' "
                "stands beside the project file, but grid paths are taken from "
                "the working directory: run from the project's folder or write "
                "the path from here");
}

// Regression: a list taken in parts read a FIFO grid once per part, and
// every part after the first found it empty.
TEST(ReadBorehole, ReadingsThatShareHeldGridsReadAFifoOnceForAll) {
  FedFifo fifo(fileContent("four_by_three_a.grd"));
  // The FIFO twice: its second slice is read from the bytes held too.
  TempFile file(project({fifo.path(), "four_by_three_b.grd", fifo.path()}));
  const Project table = tableOf(file);
  const auto held = std::make_shared<HeldGrids>();
  const struct {
    Location at;
    std::vector<double> values;  // nodes 10, and 0, of both grids
  } parts[] = {{{160, 150}, {110, 60, 110}}, {{0, 0}, {100, 50, 100}}};
  for (const auto& part : parts) {
    SCOPED_TRACE(part.values[0]);
    ReadBuffers buffers;  // one for each part, as the log takes them
    buffers.held = held;
    const Borehole b = readBorehole(
        table, 1, [&part](std::size_t) { return part.at; }, Method::cell, buffers);
    EXPECT_EQ(valuesOf(b.columnAt(part.at)), part.values);
  }
}

// Regression: a grid that can be read only once, listed for two slices,
// was found empty by the second.
TEST(ReadBorehole, AFifoListedForTwoSlicesIsReadOnceForBoth) {
  FedFifo fifo(fileContent("four_by_three_a.grd"));
  TempFile file(project({fifo.path(), "four_by_three_b.grd", fifo.path()}));
  const Borehole b = readBorehole(tableOf(file), {{160, 150}});
  EXPECT_EQ(valuesOf(b.columnAt({160, 150})), (std::vector<double>{110, 60, 110}));
}

// Guards the refusal of a held grid's size at its first reading: one that
// needs only the grid's first bytes, refused at a later one, would end a
// run part-way through its output.
TEST(ReadBorehole, AHeldGridPastTheLimitIsRefusedByItsFirstReading) {
  const TempFile name("", ".fifo");
  ::unlink(name.c_str());
  // The grid, then line breaks without end.
  EndlessFifo fifo(name.path(), fileContent("four_by_three_a.grd"), std::string(65536, '\n'));
  TempFile file(project({fifo.path()}));
  const Project table = tableOf(file);
  ReadBuffers buffers;
  buffers.held = std::make_shared<HeldGrids>(std::size_t{4} << 20);
  expectRefusal(
      [&] {
        readBorehole(table, 1, [](std::size_t) { return Location{0, 0}; }, Method::cell,
                     buffers);
      },
      fifo.path(), 0,
      "the grid is a pipe, which can be read only once, and the run reads its grids more than "
      "once: such a grid is held in memory, and this one holds more than the 4 MiB (4194304 "
      "bytes) allowed: give it as a regular file (slice 0 'S0', listed on line 2 of " +
          file.path() + ")");
}

}  // namespace
}  // namespace borehole

namespace borehole {
namespace {

// One 4 x 3 grid in six formats: the node-registered ones share a lattice
// and the cell rule; the raster takes the pixel that holds the location.
TEST(ReadBorehole, AStackMixingFormatsReadsEachByItsOwnRules) {
  const Project table = loadProject("formats/mixed.prj");
  const Borehole b = readBorehole(table, {{1250, 2150}, {1110, 2090}});
  const LocationColumn corner = b.columnAt({1250, 2150});
  ASSERT_EQ(corner.slices.size(), 6u);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(b.slices[static_cast<std::size_t>(k)].path);
    EXPECT_EQ(corner.slices[static_cast<std::size_t>(k)].cell->nodeIndex, 11);
    EXPECT_EQ(corner.slices[static_cast<std::size_t>(k)].value, 33.25);
    EXPECT_EQ(b.slices[static_cast<std::size_t>(k)].latticeOf, 0);
  }
  // Y 2150 is the edge between the pixels centred on 2100 and 2200; a
  // pixel holds its top edge, so the row at 2100.
  EXPECT_EQ(corner.slices[5].cell->nodeIndex, 7);
  EXPECT_EQ(corner.slices[5].value, 23.8);
  // Node 5 is blank in every format, by each format's own rule.
  const LocationColumn blank = b.columnAt({1110, 2090});
  for (const SliceAt& s : blank.slices) {
    EXPECT_EQ(s.cell->nodeIndex, 5);
    EXPECT_TRUE(s.blank);
  }
}

}  // namespace
}  // namespace borehole
