/*
 * Checks getGRID, a reader of text grids. The header gives an identifier line, then the column and
 * row counts, the X range, the Y range and the value range, and one value per node follows. Each
 * test writes text to a temporary .grd file and calls setFile, getPointsFromFile and
 * analyze_file_content in that order. It then reads the result back through the count, point,
 * boundary and value accessors. Refusals are checked for their file, line and message.
 */
#include "support/get_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/expect_refusal.h"
#include "support/temp_file.h"

namespace borehole {
namespace {

// Compared with ==, not within a tolerance, so each coordinate must come out bit for bit as the
// expected double.
struct Node {
  double x, y, z;
  bool operator==(const Node& o) const {
    return x == o.x && y == o.y && z == o.z;
  }
};

std::ostream& operator<<(std::ostream& out, const Node& n) {
  return out << "(" << n.x << ", " << n.y << ", " << n.z << ")";
}

// Sizes three arrays by getNumberPoints, has getPoints fill them in one call and zips them, so the
// k-th Node holds the k-th entry of each array.
std::vector<Node> nodesOf(const getGRID& grid) {
  const auto n = static_cast<std::size_t>(grid.getNumberPoints());
  std::vector<double> x(n), y(n), z(n);
  grid.getPoints(x.data(), y.data(), z.data());
  std::vector<Node> nodes;
  for (std::size_t k = 0; k < n; ++k) nodes.push_back({x[k], y[k], z[k]});
  return nodes;
}

// Every test that reads a file goes through this order: name the file, read it, then analyze it.
void load(getGRID& grid, const TempFile& file) {
  grid.setFile(file.c_str());
  grid.getPointsFromFile();
  grid.analyze_file_content();
}

// The temporary file lives until the nodes have been copied out, so it outlasts every read of it.
std::vector<Node> parse(const std::string& text) {
  TempFile file(text, ".grd");
  getGRID grid;
  load(grid, file);
  return nodesOf(grid);
}

// 3 columns x 2 rows over X 0 to 20 and Y 100 to 110, so the spacing is (20 - 0) / (3 - 1) = 10 in
// X and (110 - 100) / (2 - 1) = 10 in Y. The values range from 1 to 6.
const char kHeader[] = "DSAA\n3 2\n0 20\n100 110\n1 6\n";
// Node k = j + 3i sits at X 0 + 10j, Y 100 + 10i and holds the k-th value. Node 4 is column 1 of
// row 1: (10, 110, 5).
const std::vector<Node> kNodes = {{0, 100, 1},  {10, 100, 2}, {20, 100, 3},
                                  {0, 110, 4},  {10, 110, 5}, {20, 110, 6}};

TEST(GridFile, ReadsNodesAndBoundariesOfTheSmallExample) {
  TempFile file(std::string(kHeader) + "1 2 3\n4 5 6\n", ".grd");
  getGRID grid;
  load(grid, file);
  EXPECT_EQ(grid.getNumberCols(), 3);
  EXPECT_EQ(grid.getNumberRows(), 2);
  EXPECT_EQ(grid.getNumberPoints(), 6);
  EXPECT_EQ(nodesOf(grid), kNodes);
  // getBoundaries fills X min and max, Y min and max, then the lowest and highest value, in that
  // order.
  double bounds[6];
  grid.getBoundaries(bounds);
  EXPECT_EQ(std::vector<double>(bounds, bounds + 6),
            (std::vector<double>{0, 20, 100, 110, 1, 6}));
  EXPECT_EQ(grid.getValue(4), 5.0);
}

// Every text here gives the nodes of the small example.
TEST(GridFile, ValueLayoutsAndLenienciesGiveTheSameNodes) {
  struct Case {
    const char* what;
    std::string text;
  };
  const std::string h = kHeader;
  const Case cases[] = {
      {"one row a line", h + "1 2 3\n4 5 6\n"},
      {"trailing spaces", h + "1 2 3 \n4 5 6 \n"},
      {"all on one line, no final line end", h + "1 2 3 4 5 6"},
      {"one value a line", h + "1\n2\n3\n4\n5\n6\n"},
      {"commas", h + "1,2,3\n4,5,6\n"},
      {"commas and spaces", h + "1, 2 ,3,\n,4 ,, 5,6"},
      {"several spaces", h + "1    2   3\n   4  5     6\n"},
      {"blank lines between rows", h + "1 2 3\n\n\n4 5 6\n"},
      {"rows wrapped over lines", h + "1 2\n3 4\n5\n6\n"},
      {"blank lines before the values", h + "\n\n  \n1 2 3 4 5 6\n"},
      {"text and numbers after the last value", h + "1 2 3 4 5 6 7 8\nend\n"},
      {"CR LF line breaks",
       "DSAA\r\n3 2\r\n0 20\r\n100 110\r\n1 6\r\n1 2 3\r\n4 5 6\r\n"},
      {"any first line", "not the usual identifier at all\n3 2\n0 20\n100 110\n1 6\n1 2 3 4 5 6\n"},
      {"empty first line", "\n3 2\n0 20\n100 110\n1 6\n1 2 3 4 5 6\n"},
      {"leftovers after the header numbers",
       "DSAA\n3 2 nodes\n0 20 metres east\n100 110 x\n1 6 7 8 9\n1 2 3 4 5 6\n"},
      {"blank and space-only lines before header lines",
       "DSAA\n\n3 2\n   \n0 20\n\n\n100 110\n \n1 6\n1 2 3 4 5 6\n"},
      {"spaces before and between header numbers",
       "DSAA\n   3    2\n 0   20\n100 110\n  1 6\n1 2 3 4 5 6\n"},
      {"a count with a fraction reads its integer part",
       "DSAA\n3.9 2.2\n0 20\n100 110\n1 6\n1 2 3 4 5 6\n"},
      {"a TAB after the last value ends the text", h + "1 2 3 4 5 6\t7 8 9"},
      {"text after a number in a field is ignored", h + "1m 2m 3 4x 5 6e\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(parse(c.text), kNodes);
  }
}

// None of the first five fields starts with a digit, so each reads 0 and the sixth reads 6.
// Neither nan nor inf is taken as a number.
TEST(GridFile, AFieldWithoutANumberReadsZero) {
  const auto nodes = parse(std::string(kHeader) + "nan inf word -x .\v 6\n");
  ASSERT_EQ(nodes.size(), 6u);
  for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(nodes[k].z, 0.0) << k;
  EXPECT_EQ(nodes[5].z, 6.0);
}

// 9007199254740993 lies halfway between two doubles and rounds to the even one, 9007199254740992.
// 1e-400 underflows to 0 and 1e400 overflows to infinity. 0.1, a value just below the smallest
// normal double and the largest finite double must come out exactly.
TEST(GridFile, ValuesAreCorrectlyRoundedAtTheEndsOfTheRange) {
  const auto nodes = parse(
      "DSAA\n6 1\n0 5\n0 1\n0 1\n0.1 2.2250738585072011e-308 9007199254740993 "
      "1.7976931348623157e308 1e-400 1e400\n");
  ASSERT_EQ(nodes.size(), 6u);
  EXPECT_EQ(nodes[0].z, 0.1);
  EXPECT_EQ(nodes[1].z, 2.2250738585072011e-308);
  EXPECT_EQ(nodes[2].z, 9007199254740992.0);
  EXPECT_EQ(nodes[3].z, 1.7976931348623157e308);
  EXPECT_EQ(nodes[4].z, 0.0);
  EXPECT_EQ(nodes[5].z, INFINITY);
}

TEST(GridFile, NodeCoordinatesAreIndexTimesSpacingPlusMinimum) {
  // A running sum of 0.1 drifts away from these by the tenth node.
  const auto nodes = parse("DSAA\n11 1\n0 1\n5 6\n0 0\n0 0 0 0 0 0 0 0 0 0 0\n");
  ASSERT_EQ(nodes.size(), 11u);
  for (int j = 0; j < 11; ++j) {
    // The expected X is index times the spacing (1 - 0) / (11 - 1) plus the minimum, which for
    // node 10 gives exactly 1.0.
    EXPECT_EQ(nodes[static_cast<std::size_t>(j)].x, j * (1.0 / 10) + 0.0) << j;
    EXPECT_EQ(nodes[static_cast<std::size_t>(j)].y, 5.0) << j;
  }
}

// One column or one row: the spacing would divide by zero; the nodes of that
// axis lie at its minimum.
TEST(GridFile, ASingleColumnOrRowLiesAtItsMinimum) {
  // One column at xMin 7, whatever xMax says, and three rows spaced (10 - 0) / (3 - 1) = 5.
  const auto column = parse("DSAA\n1 3\n7 9\n0 10\n0 0\n1 2 3\n");
  EXPECT_EQ(column, (std::vector<Node>{{7, 0, 1}, {7, 5, 2}, {7, 10, 3}}));
  // Two columns spaced 4 and one row at yMin -3, though yMax is 3.
  const auto row = parse("DSAA\n2 1\n0 4\n-3 3\n0 0\n1 2\n");
  EXPECT_EQ(row, (std::vector<Node>{{0, -3, 1}, {4, -3, 2}}));
}

TEST(GridFile, ZeroColumnsOrRowsGiveAGridOfNoNodes) {
  // Headers announcing zero columns or zero rows, with no value line, load without refusal.
  for (const char* text : {"DSAA\n0 5\n0 1\n0 1\n0 0\n", "DSAA\n4 0\n0 1\n0 1\n0 0\n"}) {
    SCOPED_TRACE(text);
    TempFile file(text, ".grd");
    getGRID grid;
    load(grid, file);
    EXPECT_EQ(grid.getNumberPoints(), 0);
    EXPECT_TRUE(nodesOf(grid).empty());
    // Found by fuzzing: no nodes and no arrays must not reach memcpy with
    // null pointers.
    grid.getPoints(nullptr, nullptr, nullptr);
  }
}

TEST(GridFile, ASecondFileReplacesTheFirstInEveryAccessor) {
  TempFile first(std::string(kHeader) + "1 2 3 4 5 6\n", ".grd");
  TempFile second("DSAA\n2 1\n-1 1\n7 8\n10 20\n10 20\n", ".grd");
  getGRID grid;
  load(grid, first);
  // Loading a second file into the same object must drop every count, node and boundary of the
  // first.
  load(grid, second);
  EXPECT_EQ(grid.getNumberCols(), 2);
  EXPECT_EQ(grid.getNumberRows(), 1);
  EXPECT_EQ(grid.getNumberPoints(), 2);
  EXPECT_EQ(nodesOf(grid), (std::vector<Node>{{-1, 7, 10}, {1, 7, 20}}));
  double bounds[6];
  grid.getBoundaries(bounds);
  EXPECT_EQ(std::vector<double>(bounds, bounds + 6),
            (std::vector<double>{-1, 1, 7, 8, 10, 20}));
  // And back to a larger grid again.
  load(grid, first);
  // Reloading the six-node grid after the two-node one checks that the node arrays grow back.
  EXPECT_EQ(nodesOf(grid), kNodes);
}

TEST(GridFile, RefusesWhatCannotServeWithLineAndMessage) {
  const RefusalCase cases[] = {
      {"empty file", "", 2,
       "the file ends before the header line with the number of columns and "
       "the number of rows"},
      {"no rows count", "DSAA\n3\n0 20\n100 110\n1 6\n", 2,
       "header line 2 lacks the number of rows"},
      {"a word for xMax", "DSAA\n3 2\n0 east\n100 110\n1 6\n", 3,
       "header line 3 lacks the X of the last column, found 'east'"},
      {"header lines counted past blank lines", "DSAA\n3 2\n\n0 20\n100\n1 6\n", 5,
       "header line 5 lacks the Y of the last row"},
      {"no value range line", "DSAA\n3 2\n0 20\n100 110\n", 5,
       "the file ends before the header line with the lowest value and the "
       "highest value"},
      {"negative count", "DSAA\n-3 2\n0 20\n100 110\n1 6\n", 2,
       "the number of columns '-3' must be a whole number from 0 to 2147483647"},
      {"count beyond 32 bits", "DSAA\n3 4294967296\n0 20\n100 110\n1 6\n", 2,
       "the number of rows '4294967296' must be a whole number from 0 to "
       "2147483647"},
      {"node count beyond 32 bits", "DSAA\n70000 70000\n0 20\n100 110\n1 6\n", 2,
       "70000 columns x 70000 rows make 4900000000 nodes, more than the "
       "2147483647 a grid may hold"},
      {"too few values", std::string(kHeader) + "1 2 3\n4 5\n", 7,
       "found 5 values, the header announces 6 (3 columns x 2 rows)"},
      {"values separated by TABs", std::string(kHeader) + "1\t2\t3\t4\t5\t6\n", 6,
       "found 1 value, the header announces 6 (3 columns x 2 rows); the text "
       "stops at the TAB on line 6: separate values with spaces, commas or "
       "line breaks"},
      // A short text that announces a huge grid is refused before anything
      // is allocated for it.
      {"huge header in a tiny file", "DSAA\n40000 40000\n0 1\n0 1\n0 1\n1 2 3\n", 6,
       "found 3 values, the header announces 1600000000 (40000 columns x "
       "40000 rows)"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.text, ".grd");
    getGRID grid;
    expectRefusal([&] { load(grid, file); }, file.path(), c.line, c.message);
  }
}

TEST(GridFile, RefusesAFileThatCannotBeOpened) {
  getGRID grid;
  grid.setFile("no/such.grd");
  expectRefusal([&] { grid.getPointsFromFile(); }, "no/such.grd", 0,
                "cannot open: No such file or directory");
}

}  // namespace
}  // namespace borehole
