#include "grid/zmap/zmap_plus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/endless_fifo.h"
#include "support/expect_refusal.h"
#include "support/format_fixtures.h"
#include "support/spaced_values.h"
#include "support/temp_file.h"

namespace borehole {
namespace {

std::unique_ptr<GridSource> openAt(const std::string& path, ReadBuffers& buffers) {
  return openZmapPlus(GridFile::open(path), buffers);
}

// 3 columns from X 0 to 20, 2 rows from Y 100 to 110; null -99.
const char kHeader[] =
    "@G, GRID, 2\n"
    "10, -99, , 2, 1\n"
    "2, 3, 0, 20, 100, 110\n"
    "0.0, 0.0, 0.0\n"
    "@\n";

std::vector<double> valuesOf(const std::string& text) { return valuesOfText(text, openAt); }

TEST(ZmapPlus, ReadsTheFixtureAsTheSourceOnItsNodes) {
  ReadBuffers buffers;
  const auto grid = openAt(formatFixture("zmap.dat"), buffers);
  const auto values = expectTheSource(*grid, "ZMAP+", false);
  ASSERT_EQ(values.size(), 12u);
  EXPECT_EQ(values[kSourceBlank].value, -99999.0);
  // Three values a line from line 9, column by column from the top row:
  // node 8 (column 0, row 2) comes first, node 3 (column 3, row 0) last.
  const struct {
    int node, line;
  } lines[] = {{8, 9}, {4, 9}, {0, 9}, {9, 10}, {5, 10}, {11, 12}, {3, 12}};
  for (const auto& l : lines) {
    SCOPED_TRACE(l.node);
    EXPECT_EQ(grid->lineOf(values[static_cast<std::size_t>(l.node)].offset), l.line);
  }
}

TEST(ZmapPlus, ReadsTheWantedNodesAloneInNodeOrder) {
  TempFile file(std::string(kHeader) + "4 1 5 2 6 3\n");
  ReadBuffers buffers;
  const auto grid = openAt(file.path(), buffers);
  std::vector<NodeValue> out;
  // Node 2 is column 2 of row 0, the file's sixth value; node 4 is column 1
  // of row 1, its third.
  grid->readNodes({2, 4}, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].value, 3);
  EXPECT_EQ(out[1].value, 5);
}

TEST(ZmapPlus, BlankIsTheNullValueOrTheTextNull) {
  ReadBuffers buffers;
  const auto grid = openAt(formatFixture("zmap.dat"), buffers);
  const struct {
    double value;
    bool blank;
  } cases[] = {{-99999, true}, {-99998.9, false}, {99999, false}, {0, false}, {1e30, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(grid->isBlank(c.value), c.blank);
  }

  TempFile text("@G, GRID, 2\n10, , NaN, 2, 1\n2, 3, 0, 20, 100, 110\n0, 0, 0\n@\n"
                "4 NaN 5 2 6 3\n");
  const auto textGrid = openAt(text.path(), buffers);
  const auto values = readAll(*textGrid);
  ASSERT_EQ(values.size(), 6u);
  // The second value in the file is column 0, row 0: node 0.
  EXPECT_TRUE(std::isnan(values[0].value));
  EXPECT_TRUE(textGrid->isBlank(values[0].value));
  EXPECT_EQ(values[3].value, 4);
  EXPECT_FALSE(textGrid->isBlank(values[3].value));

  // A NULL that is no number is the text null.
  TempFile word("@G, GRID, 2\n10, none, , 2, 1\n2, 3, 0, 20, 100, 110\n0, 0, 0\n@\n"
                "4 none 5 2 6 3\n");
  const auto wordGrid = openAt(word.path(), buffers);
  const auto wordValues = readAll(*wordGrid);
  ASSERT_EQ(wordValues.size(), 6u);
  EXPECT_TRUE(wordGrid->isBlank(wordValues[0].value));
  EXPECT_FALSE(wordGrid->isBlank(wordValues[1].value));
}

TEST(ZmapPlus, HeadersAndValuesMayBeLaidOutInAnyOfTheWaysFilesDo) {
  // Column 0 holds 4 (top) and 1, column 1 5 and 2, column 2 6 and 3.
  const std::vector<double> nodes = {1, 2, 3, 4, 5, 6};
  const std::string values = "4 1 5 2 6 3\n";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"the plain header", kHeader + values},
      {"comments of both kinds", "! made by hand\n!\n@G, GRID, 2\n! between\n10, -99, , 2, 1\n"
                                 "2, 3, 0, 20, 100, 110\n0.0, 0.0, 0.0\n@\n"
                                 "+ Grid data starts after this line\n" + values},
      {"trailing commas", "@G, GRID, 2,\n10, -99, , 2, 1,\n2, 3, 0, 20, 100, 110,\n0, 0, 0,\n@\n" + values},
      {"GRID in lower case, spaces and CR LF", "@G ,  grid ,2\r\n10,-99,,2,1\r\n 2,3,0,20,100,110\r\n"
                                              "0,0,0\r\n@\r\n4\r\n1\r\n5\r\n2\r\n6\r\n3\r\n"},
      {"one value a line", kHeader + std::string("4\n1\n5\n2\n6\n3\n")},
      {"several to a line, unevenly", kHeader + std::string("   4     1  5\n2\t6\n3")},
      {"no null at all", "@G, GRID, 2\n10, , , 2, 1\n2, 3, 0, 20, 100, 110\n0, 0, 0\n@\n" + values},
      {"a NULL that is no number", "@G, GRID, 2\n10, %.0-1g, , 2, 1\n2, 3, 0, 20, 100, 110\n0, 0, 0\n@\n" + values},
      {"values after the last node are only counted", kHeader + values + "7 8 word\n"},
      {"a comment after the values of a line", kHeader + std::string("4 1 5 ! checked 7 8\n2 6 3\n")},
      {"a comment against a line's last value", kHeader + std::string("4 1 5!7 8\n2 6 3!\n")},
      {"comment lines among the values", kHeader + std::string("4 1\n! 7 8 note\n  !\n5 2 6 3\n")},
      {"a value line that begins with a sign", kHeader + std::string("4 1 5\n+2 6 3\n")},
      {"signed values in the middle of a line", kHeader + std::string("4 +1 5 2 +6 +3\n")},
      {"a first value with a sign", kHeader + std::string("+4 1 5 2 6 3\n")},
      {"exponents with signs", kHeader + std::string("4e+0 1E+00 +5e0 2 6 0.3E+1\n")},
      {"a UTF-8 byte order mark first", "\xef\xbb\xbf" + std::string(kHeader) + values},
      {"a byte order mark, then a comment", "\xef\xbb\xbf! made by hand\n" + std::string(kHeader) + values},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(valuesOf(c.text), nodes);
  }
}

// The values between wanted nodes are passed block by block, but never the
// words of a comment line: whatever the spacing and the comments, the
// wanted values and their lines come out as if every field had been read.
TEST(ZmapPlus, PassesTheValuesBetweenWantedNodesAsIfReadingEach) {
  constexpr int32_t rows = 200, columns = 50;
  const SpacedValues spaced = spacedValues(rows * columns, 6, true);
  TempFile file("@G, GRID, 5\n15, -99, , 2, 1\n200, 50, 0, 49, 0, 199\n0, 0, 0\n@\n" +
                spaced.text);
  // Node (column, row) is the file's value column * rows + (rows - 1 - row).
  auto fileIndex = [](int32_t node) {
    return node % columns * rows + (rows - 1 - node / columns);
  };
  const std::vector<int32_t> sets[] = {
      {0, 1, 49, 50, 199, 4321, 9950, 9999}, {9999}, {150}, everyNth(rows * columns, 3),
      everyNth(rows * columns, 11), allNodes(rows * columns)};
  for (const auto& nodes : sets) {
    SCOPED_TRACE(nodes.size());
    ReadBuffers buffers;
    expectSpacedNodes(*openAt(file.path(), buffers), nodes, spaced, fileIndex);
  }
}

// The red team's case: a comment after the first line's values once
// shifted every later node by its words. Whether the nodes are read one by
// one or passed, each reads its own value, on its own line.
TEST(ZmapPlus, ACommentEndsItsValueLine) {
  // 4 columns, 3 rows; node k reads k.
  TempFile file("@G, GRID, 3\n15, -99999, , 7, 1\n3, 4, 0, 30, 0, 20\n0, 0, 0\n@\n"
                "8 4 0 ! checked\n9 5 1 !checked 2 3\n10 6 2\n! 0 0 0\n11 7 3\n");
  ReadBuffers buffers;
  const auto grid = openAt(file.path(), buffers);
  const auto all = readAll(*grid);
  ASSERT_EQ(all.size(), 12u);
  for (std::size_t k = 0; k < all.size(); ++k) EXPECT_EQ(all[k].value, static_cast<double>(k));
  EXPECT_TRUE(grid->warnings().empty());
  const struct {
    int32_t node;
    int line;
  } alone[] = {{0, 6}, {1, 7}, {6, 8}, {11, 10}, {3, 10}};
  for (const auto& a : alone) {
    SCOPED_TRACE(a.node);
    const auto source = openAt(file.path(), buffers);
    std::vector<NodeValue> out;
    source->readNodes({a.node}, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].value, a.node);
    EXPECT_EQ(source->lineOf(out[0].offset), a.line);
  }
}

// A '+' begins a comment in the header alone: among the values it is a
// sign, in the middle of a line (as "+100", which no test caught being
// taken for a comment's start) or at its start, whether the value is read
// or passed block by block.
TEST(ZmapPlus, APlusAmongTheValuesIsASign) {
  constexpr int32_t rows = 60;
  const struct {
    const char* what;
    bool lineStarts;  // the values that begin a line bear signs too
  } cases[] = {{"signs in the middle of lines alone", false}, {"signs at lines' starts too", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = "@G, GRID, 5\n15, -99, , 2, 1\n60, 1, 0, 0, 0, 59\n0, 0, 0\n@\n"
                       "+ Grid data starts after this line\n";
    // One column, the file from the top row: value k of the file is node
    // rows - 1 - k and reads 100 + k, on lines of seven; every third bears
    // a sign.
    for (int k = 0; k < rows; ++k) {
      const bool sign = k % 3 == 0 && (c.lineStarts || k % 7 != 0);
      text += (sign ? "+" : "") + std::to_string(100 + k) + (k % 7 == 6 ? "\n" : " ");
    }
    TempFile file(text + "\n");
    ReadBuffers buffers;
    const auto grid = openAt(file.path(), buffers);
    const auto all = readAll(*grid);
    ASSERT_EQ(all.size(), static_cast<std::size_t>(rows));
    for (int32_t node = 0; node < rows; ++node) {
      EXPECT_EQ(all[static_cast<std::size_t>(node)].value, 100 + (rows - 1 - node)) << node;
    }
    for (int32_t node = 0; node < rows; ++node) {
      const auto source = openAt(file.path(), buffers);
      std::vector<NodeValue> out;
      source->readNodes({node}, out);
      const int k = rows - 1 - node;
      EXPECT_EQ(out.at(0).value, 100 + k) << node;
      EXPECT_EQ(source->lineOf(out[0].offset), 7 + k / 7) << node;
    }
  }
}

// Every field among the values must be a number or the text null: a field
// that is none is refused at its line, whether it is a wanted node's or
// one passed, rather than read as 0.
TEST(ZmapPlus, RefusesAValueFieldThatHoldsNoNumberAtItsLine) {
  std::string many;
  for (int k = 0; k < 500; ++k) many += std::to_string(k) + (k % 10 == 9 ? "\n" : " ");
  const std::string bigHeader = "@G, GRID, 5\n15, -99, , 2, 1\n600, 1, 0, 0, 0, 599\n0, 0, 0\n@\n";
  const RefusalCase cases[] = {
      {"values separated by commas", std::string(kHeader) + "4, 1, 5,\n2, 6, 3,\n", 6,
       "the value field '4,' holds no number: ZMAP+ values are separated by spaces and line "
       "breaks, not commas"},
      {"a comma after a value passed", std::string(kHeader) + "4 1 5\n2 6, 3\n", 7,
       "the value field '6,' holds no number: ZMAP+ values are separated by spaces and line "
       "breaks, not commas"},
      {"a word", std::string(kHeader) + "4 1 5 two 6 3\n", 6, "the value field 'two' holds no number"},
      {"nan without a text null", std::string(kHeader) + "4 1 5 2 nan 3\n", 6,
       "the value field 'nan' holds no number"},
      {"a number and its unit", std::string(kHeader) + "4 1m 5 2 6 3\n", 6,
       "the value field '1m' holds no number"},
      {"a '+' line after the first value", std::string(kHeader) + "4 1 5\n+ 2 6 3\n", 7,
       "the value field '+' holds no number"},
      {"a word far past the wanted node", bigHeader + many + "500 501 x5 503\n" + many, 56,
       "the value field 'x5' holds no number"},
      {"a sign alone far past it", bigHeader + many + "500 501 + 503\n" + many, 56,
       "the value field '+' holds no number"},
  };
  ReadBuffers buffers;
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.text);
    const auto grid = openAt(file.path(), buffers);
    std::vector<NodeValue> out;
    // Node 0 is the file's last value of the first column.
    expectRefusal([&] { grid->readNodes({0}, out); }, file.path(), c.line, c.message);
    const auto again = openAt(file.path(), buffers);
    expectRefusal([&] { readAll(*again); }, file.path(), c.line, c.message);
  }
}

// More values than the header announces are counted to the file's end,
// but those of comments, and said in a warning at the first of them; the
// values read are the header's.
TEST(ZmapPlus, WarnsOfMoreValuesThanTheHeaderAnnounces) {
  std::string thousand;
  for (int k = 0; k < 1000; ++k) thousand += std::to_string(k) + (k % 8 == 7 ? "\n" : " ");
  const struct {
    const char* what;
    std::string values;
    int line;
    const char* message;
  } cases[] = {
      {"one more", "4 1 5\n2 6 3\n7\n", 8,
       "found 7 values, the header announces 6 (3 columns x 2 rows): the rest are ignored"},
      {"more on the last value's line, and a comment", "4 1 5\n2 6 3 7 8 word ! 9 10\n! 11\n12\n", 7,
       "found 10 values, the header announces 6 (3 columns x 2 rows): the rest are ignored"},
      {"a thousand more, passed block by block", "4 1 5 2 6 3\n" + thousand, 7,
       "found 1006 values, the header announces 6 (3 columns x 2 rows): the rest are ignored"},
      {"none: comments after the last value", "4 1 5 2 6 3 ! 7 8\n! 9\n\n", 0, nullptr},
      {"none", "4 1 5 2 6 3", 0, nullptr},
  };
  ReadBuffers buffers;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(kHeader + c.values);
    for (const std::vector<int32_t>& nodes : {std::vector<int32_t>{0}, allNodes(6)}) {
      const auto grid = openAt(file.path(), buffers);
      std::vector<NodeValue> out;
      grid->readNodes(nodes, out);
      EXPECT_EQ(out[0].value, 1);
      const auto warnings = grid->warnings();
      if (!c.message) {
        EXPECT_TRUE(warnings.empty());
        continue;
      }
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_EQ(warnings[0].file, file.path());
      EXPECT_EQ(warnings[0].line, c.line);
      EXPECT_EQ(warnings[0].message, c.message);
    }
  }
}

// After the last value an endless input is counted up to a bound, and the
// values are kept.
TEST(ZmapPlus, CountsTheValuesOfAnEndlessInputUpToABound) {
  std::string block;
  for (int k = 0; k < 3000; ++k) block += "7 8 9 10 11 12 13 14\n";
  EndlessFifo fifo(TempFile("", ".fifo").path() + "-pipe", std::string(kHeader) + "4 1 5\n2 6 3\n",
                   block);
  ReadBuffers buffers;
  const auto grid = openAt(fifo.path(), buffers);
  std::vector<NodeValue> out;
  grid->readNodes({0, 5}, out);
  EXPECT_EQ(out[0].value, 1);
  EXPECT_EQ(out[1].value, 6);
  const auto warnings = grid->warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].line, 8);
  EXPECT_EQ(warnings[0].message.rfind("found at least ", 0), 0u) << warnings[0].message;
  const std::string tail = " values, the header announces 6 (3 columns x 2 rows): the rest are ignored";
  EXPECT_EQ(warnings[0].message.substr(warnings[0].message.size() - tail.size()), tail);
}

TEST(ZmapPlus, IsKnownByItsFirstLineThatIsNoComment) {
  using Look = ZmapLook;
  const struct {
    const char* what;
    std::string head;
    Look look;
  } cases[] = {
      {"the fixture's start", "!\n! Created by hand.\n!\n@GRID FILE, GRID, 4\n", Look::yes},
      {"a plus comment and lower case", "+ note\n@g,grid,4\n", Look::yes},
      {"a trailing comma after GRID", "@G, GRID,\n", Look::yes},
      {"another second field", "@G, POINT, 4\n", Look::no},
      {"GRID as the first field", "@GRID\n", Look::no},
      {"no at sign", "G, GRID, 4\n", Look::no},
      {"a Surfer text grid", "DSAA\n4 3\n", Look::no},
      // The head must grow to tell these apart.
      {"a comment the head ends in", "! a long comment", Look::undecided},
      {"comments to the head's end", "! one\n+ two\n", Look::undecided},
      {"the second field cut by the head", "@G, GR", Look::undecided},
      {"the first field cut by the head", "@GRID FI", Look::undecided},
      {"an empty head", "", Look::undecided},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(zmapLook(c.head), c.look);
  }
}

TEST(ZmapPlus, RefusesHeadersThatCannotServeWithTheirLine) {
  const RefusalCase cases[] = {
      {"another first line", "@G, POINT, 2\n", 1,
       "a ZMAP+ grid starts with a line '@NAME, GRID, N', found '@G, POINT, 2'"},
      {"ends after the first line", "@G, GRID, 2\n", 2,
       "the file ends before the header's line of W, NULL, NULLTEXT, D, S"},
      {"a null that is not finite", "@G, GRID, 2\n10, 1e999, , 2, 1\n", 2,
       "the null value '1e999' is not finite"},
      {"a line missing its extent", "@G, GRID, 2\n10, -99, , 2, 1\n2, 3, 0, 20\n", 3,
       "expected 6 fields (NROWS, NCOLS, XMIN, XMAX, YMIN, YMAX) on the header's line, found 4: "
       "'2, 3, 0, 20'"},
      {"a fraction for NROWS", "@G, GRID, 2\n10, -99, , 2, 1\n2.5, 3, 0, 20, 100, 110\n", 3,
       "expected NROWS (the number of rows) as a whole number from 1 to 2147483647, found '2.5'"},
      {"NCOLS beyond 32 bits", "@G, GRID, 2\n10, -99, , 2, 1\n2, 4294967296, 0, 20, 100, 110\n", 3,
       "expected NCOLS (the number of columns) as a whole number from 1 to 2147483647, found "
       "'4294967296'"},
      {"a word for YMAX", "@G, GRID, 2\n10, -99, , 2, 1\n2, 3, 0, 20, 100, top\n", 3,
       "expected YMAX as a number, found 'top'"},
      {"no columns", "@G, GRID, 2\n10, -99, , 2, 1\n2, 0, 0, 20, 100, 110\n0, 0, 0\n@\n", 3,
       "the grid has no nodes (0 columns x 2 rows), so no column can be taken from it"},
      {"nodes beyond 32 bits",
       "@G, GRID, 2\n10, -99, , 2, 1\n70000, 70000, 0, 69999, 0, 69999\n0, 0, 0\n@\n", 3,
       "70000 columns x 70000 rows make 4900000000 nodes, more than the 2147483647 a grid may "
       "hold"},
      {"an infinite XMIN", "@G, GRID, 2\n10, -99, , 2, 1\n2, 3, 1e999, 20, 100, 110\n0, 0, 0\n@\n", 3,
       "the grid's X from inf to 20 is not finite"},
      {"the three numbers missing", "@G, GRID, 2\n10, -99, , 2, 1\n2, 3, 0, 20, 100, 110\n@\n1 2\n", 4,
       "the header's line of three numbers after NROWS ... YMAX is missing: found '@'"},
      {"no closing at sign", "@G, GRID, 2\n10, -99, , 2, 1\n2, 3, 0, 20, 100, 110\n0, 0, 0\n1 2 3\n",
       5, "expected '@' alone to close the header, found '1 2 3'"},
      {"ends before the closing at sign", "@G, GRID, 2\n10, -99, , 2, 1\n2, 3, 0, 20, 100, 110\n0, 0, 0\n",
       5, "the file ends before the header's closing '@'"},
  };
  ReadBuffers buffers;
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.text);
    expectRefusal([&] { openAt(file.path(), buffers); }, file.path(), c.line, c.message);
  }
}

TEST(ZmapPlus, RefusesFewerValuesThanTheHeaderAnnouncesAtTheLastValue) {
  const RefusalCase cases[] = {
      {"five of six", std::string(kHeader) + "4 1 5\n2 6\n\n", 7,
       "found 5 values, the header announces 6 (3 columns x 2 rows)"},
      {"one of six after a comment", std::string(kHeader) + "+ Grid data starts after this line\n4\n",
       7, "found 1 value, the header announces 6 (3 columns x 2 rows)"},
      // The text stops on the closing '@' line, where no value was found.
      {"none", std::string(kHeader), 5, "found 0 values, the header announces 6 (3 columns x 2 rows)"},
  };
  ReadBuffers buffers;
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.text);
    const auto grid = openAt(file.path(), buffers);
    std::vector<NodeValue> out;
    expectRefusal([&] { grid->readNodes({0}, out); }, file.path(), c.line, c.message);
  }
}

std::string repeated(const std::string& unit, int times) {
  std::string text;
  for (int k = 0; k < times; ++k) text += unit;
  return text;
}

TEST(ZmapPlus, RefusesEndlessStreamsAtTheirLimit) {
  const struct {
    const char* what;
    std::string prefix, block;
    int line;
    const char* message;
  } cases[] = {
      // The run starts with the closing '@' line's line break.
      {"endless blank lines after the header", kHeader, std::string(65536, '\n'), 5,
       "found more than 67108864 bytes of white space from line 5 on, and no field: reading "
       "stopped there"},
      {"an endless header line", "@G, GRID, 2\n10, ", std::string(65536, ' ') + "-99,", 2,
       "line 2 of the header is longer than 1048576 bytes, far more than any header needs"},
      {"an endless comment", "! ", std::string(65536, 'x') + " ", 1,
       "line 1 of the header is longer than 1048576 bytes, far more than any header needs"},
      {"one endless field among the values", std::string(kHeader) + "4 1\n5 ",
       std::string(65536, '7'), 7,
       "the field that starts on line 7 is longer than 1048576 bytes, far more than any "
       "number needs"},
      {"an endless comment among the values", std::string(kHeader) + "4 1\n5 ! ",
       repeated("note 7 ", 9000), 7,
       "the comment on line 7 is longer than 1048576 bytes, far more than any comment needs"},
  };
  ReadBuffers buffers;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EndlessFifo fifo(TempFile("", ".fifo").path() + "-pipe", c.prefix, c.block);
    expectRefusal(
        [&] {
          const auto grid = openAt(fifo.path(), buffers);
          std::vector<NodeValue> out;
          grid->readNodes({0}, out);
        },
        fifo.path(), c.line, c.message);
  }
}

}  // namespace
}  // namespace borehole
