/*
 * Tests the IRAP classic ASCII reader, opened on a file through GridFile::open and a ReadBuffers.
 * Its header is 19 whitespace-separated fields that may fall on any lines: -996, NY, XINC and
 * YINC; then XMIN, XMAX, YMIN and YMAX; then NX, ROT, X0 and Y0; then seven more. The node values
 * follow. Tests read chosen nodes with readNodes, which gives each value, whether its field held a
 * number and its offset. They map offsets to lines with lineOf and check warnings and refusals by
 * file, line and message.
 */
#include "grid/irap/irap_ascii.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/endless_fifo.h"
#include "support/expect_refusal.h"
#include "support/format_fixtures.h"
#include "support/spaced_values.h"
#include "support/temp_file.h"
#include "grid/irap/token_stream.h"

namespace borehole {
namespace {

// Opens path as an IRAP classic ASCII grid; valuesOfText takes it as its opener.
std::unique_ptr<GridSource> openAt(const std::string& path, ReadBuffers& buffers) {
  return openIrapAscii(GridFile::open(path), buffers);
}

// 3 columns from X 0 to 20, 2 rows from Y 100 to 110.
const char kHeader[] =
    "-996 2 10 10\n"
    "0 20 100 110\n"
    "3 0 0 100\n"
    "0 0 0 0 0 0 0\n";

// Hands text to valuesOfText with openAt as the opener. The tests compare its result with the node
// values in node order.
std::vector<double> valuesOf(const std::string& text) { return valuesOfText(text, openAt); }

TEST(IrapAscii, ReadsTheHandWrittenFixtureAsTheSource) {
  ReadBuffers buffers;
  const auto grid = openAt(formatFixture("irap.irap"), buffers);
  const auto values = expectTheSource(*grid, "IRAP classic ASCII", false);
  ASSERT_EQ(values.size(), 12u);
  EXPECT_EQ(values[kSourceBlank].value, 9999900.0);
  for (int32_t k = 0; k < kSourceNodes; ++k) {
    SCOPED_TRACE(k);
    // Six values a line from line 5 on.
    EXPECT_EQ(grid->lineOf(values[static_cast<std::size_t>(k)].offset), 5 + k / 6);
  }
}

// Blank is decided by the value alone. 9999899.99 is just below the bound and -9999900 far below
// it, so neither is blank.
TEST(IrapAscii, BlankIsAtOrAbove9999900) {
  ReadBuffers buffers;
  const auto grid = openAt(formatFixture("irap.irap"), buffers);
  const struct {
    double value;
    bool blank;
  } cases[] = {{9999900, true}, {9999899.99, false}, {1e30, true}, {-9999900, false}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(grid->isBlank(c.value), c.blank);
  }
}

// Line breaks, CR LF, TABs and a leading byte order mark change nothing, since the reader goes
// field by field. The seven fields after Y0 may hold any numbers.
TEST(IrapAscii, FieldsMaySpreadOverLinesInAnyWay) {
  const std::vector<double> nodes = {1, 2, 3, 4, 5, 6};
  const std::string values = "1 2 3 4 5 6\n";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"the usual lines", kHeader + values},
      {"the header on one line", "-996 2 10 10 0 20 100 110 3 0 0 100 0 0 0 0 0 0 0 1 2 3 4 5 6"},
      {"one field a line, CR LF", "-996\r\n2\r\n10\r\n10\r\n0\r\n20\r\n100\r\n110\r\n3\r\n0\r\n0\r\n"
                                  "100\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n2\r\n3\r\n4\r\n"
                                  "5\r\n6\r\n"},
      {"TABs and leading space", "  \t-996\t2 10 10\n0\t20 100 110\n3 0 0 100\n0 0 0 0 0 0 0\n"
                                 "\t1\t2\t3\n4 5 6"},
      {"values after the last node are only counted", kHeader + values + "7 8 word\n"},
      {"a UTF-8 byte order mark first", "\xef\xbb\xbf" + std::string(kHeader) + values},
      {"the header's trailing fields need not be zeros",
       "-996 2 10 10\n0 20 100 110\n3 0 0 100\n1 2 3 4 5 6 7\n" + values},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(valuesOf(c.text), nodes);
  }
}

// Header: NY 100, XINC 1, YINC 1, XMIN 0, XMAX 119, YMIN 0, YMAX 99, NX 120, so 120 x 100 = 12000
// nodes. The 4500 spaces sit between XMIN and XMAX.
TEST(IrapAscii, ReadsFieldsThatStraddleTheStreamBuffers) {
  // 4500 spaces in the header outrun its 4 KiB; 120 x 100 values of 7
  // bytes outrun a 64 KiB stream buffer more than once.
  std::string text = "-996 100 1 1 0" + std::string(4500, ' ') + "119 0 99 120 0 0 0 ";
  text += "0 0 0 0 0 0 0\n";
  // Each value has six digits and a separator, with a line break after each value whose index is a
  // multiple of 9.
  for (int k = 0; k < 12000; ++k) text += std::to_string(100000 + k) + (k % 9 ? " " : "\n");
  const auto values = valuesOf(text);
  ASSERT_EQ(values.size(), 12000u);
  for (int k = 0; k < 12000; ++k) {
    if (values[static_cast<std::size_t>(k)] != 100000 + k) {
      FAIL() << "node " << k << " reads " << values[static_cast<std::size_t>(k)];
    }
  }
}

// The fields between wanted nodes are passed block by block: whatever the
// spacing, the wanted values and their lines come out as if every field
// had been read.
TEST(IrapAscii, PassesTheFieldsBetweenWantedNodesAsIfReadingEach) {
  // 10000 nodes: NY 200 rows of NX 50 columns. XMAX 49 = 0 + 1 x (50 - 1) and YMAX 199 = 0 + 1 x
  // (200 - 1).
  const SpacedValues spaced = spacedValues(10000, 5, false);
  TempFile file("-996 200 1 1\n0 49 0 199\n50 0 0 0\n0 0 0 0 0 0 0\n" + spaced.text);
  // The sets are scattered nodes with runs and gaps, the last node alone, a middle node alone,
  // every third, every eleventh and all of them.
  const std::vector<int32_t> sets[] = {
      {0, 1, 2, 17, 18, 999, 1000, 4321, 9998, 9999}, {9999}, {5000}, everyNth(10000, 3),
      everyNth(10000, 11), allNodes(10000)};
  for (const auto& nodes : sets) {
    SCOPED_TRACE(nodes.size());
    ReadBuffers buffers;
    // IRAP holds the nodes in their own order.
    expectSpacedNodes(*openAt(file.path(), buffers), nodes, spaced, [](int32_t k) { return k; });
  }
}

// Both nan and 5.5m fail as numbers. Each reads 0 with number false, while its offset still maps
// to its line.
TEST(IrapAscii, AFieldThatIsNoNumberReadsZeroAndSaysSo) {
  TempFile file(std::string(kHeader) + "1 nan 3\n4 5.5m 6\n");
  ReadBuffers buffers;
  const auto grid = openAt(file.path(), buffers);
  std::vector<NodeValue> out;
  grid->readNodes({1, 2, 4}, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_FALSE(out[0].number);
  EXPECT_EQ(out[0].value, 0);
  EXPECT_TRUE(out[1].number);
  EXPECT_EQ(out[1].value, 3);
  EXPECT_FALSE(out[2].number);
  EXPECT_EQ(grid->lineOf(out[0].offset), 5);
  EXPECT_EQ(grid->lineOf(out[2].offset), 6);
  EXPECT_EQ(grid->lineOf(out[2].offset + 1), 0);  // not the start of a value read
}

// More values than the header announces are counted to the file's end and
// said in a warning at the first of them, worded as the other text
// formats word it; the values read are the header's.
TEST(IrapAscii, WarnsOfMoreValuesThanTheHeaderAnnounces) {
  std::string thousand;
  // Values 0 to 999, eight a line.
  for (int k = 0; k < 1000; ++k) thousand += std::to_string(k) + (k % 8 == 7 ? "\n" : " ");
  const struct {
    const char* what;
    std::string values;
    int line;
    const char* message;
  } cases[] = {
      {"one more", "1 2 3\n4 5 6\n7\n", 7,
       "found 7 values, the header announces 6 (3 columns x 2 rows): the rest are ignored"},
      {"more on the last value's line", "1 2 3\n4 5 6 7 8 word\n", 6,
       "found 9 values, the header announces 6 (3 columns x 2 rows): the rest are ignored"},
      {"a thousand more, passed block by block", "1 2 3 4 5 6\n" + thousand, 6,
       "found 1006 values, the header announces 6 (3 columns x 2 rows): the rest are ignored"},
      {"none", "1 2 3 4 5 6\n\n  \n", 0, nullptr},
  };
  // One ReadBuffers serves every case and both readings of each file.
  ReadBuffers buffers;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(kHeader + c.values);
    // The warning must not depend on which nodes are read: node 1 alone and all six give the same.
    for (const std::vector<int32_t>& nodes : {std::vector<int32_t>{1}, allNodes(6)}) {
      const auto grid = openAt(file.path(), buffers);
      std::vector<NodeValue> out;
      grid->readNodes(nodes, out);
      // Node values are 1 to 6 in node order, so node n reads n + 1.
      EXPECT_EQ(out[0].value, nodes[0] + 1);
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

  // After the last value an endless input is counted up to a bound.
  std::string block;
  for (int k = 0; k < 3000; ++k) block += "7 8 9 10 11 12 13 14\n";
  EndlessFifo fifo(TempFile("", ".fifo").path() + "-pipe", std::string(kHeader) + "1 2 3 4 5 6",
                   " " + block);
  const auto grid = openAt(fifo.path(), buffers);
  std::vector<NodeValue> out;
  grid->readNodes({5}, out);
  EXPECT_EQ(out.at(0).value, 6);
  const auto warnings = grid->warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].line, 5);
  EXPECT_EQ(warnings[0].message.rfind("found at least ", 0), 0u) << warnings[0].message;
}

// A quarter turn with rows that run toward -Y: node (i, j) at X 0 + 10 j,
// Y 100 + 10 i, whatever XMAX, YMAX, X0 and Y0 say.
TEST(IrapAscii, ARotatedGridIsLocatedByItsFirstNodeSpacingsAndRotationAlone) {
  // Header: NY 2, XINC 10, YINC -10, XMAX -5, NX 3, ROT 90, X0 -5, Y0 -5. The lattice spans 10 x
  // (3 - 1) = 20 by 10 x (2 - 1) = 10 in the grid's own frame, and the axes carry the rotation of
  // 90.
  TempFile file("-996 2 10 -10\n0 -5 100 -5\n3 90 -5 -5\n0 0 0 0 0 0 0\n1 2 3 4 5 6\n");
  ReadBuffers buffers;
  const auto grid = openAt(file.path(), buffers);
  GridLattice expected{3, 2, 0, 20, 0, 10};
  expected.axes = GridAxes{0, 100, 0, 1, 1, 0, 90, true};
  EXPECT_EQ(grid->lattice(), expected);
  const auto values = readAll(*grid);
  ASSERT_EQ(values.size(), 6u);
  EXPECT_EQ(values[4].value, 5);  // column 1 of row 1: in the file's order
}

TEST(IrapAscii, RefusesHeadersThatCannotServeWithTheirLine) {
  const RefusalCase cases[] = {
      {"another first field", "-995 2 10 10\n", 1,
       "an IRAP classic ASCII grid starts with -996, found '-995'"},
      // The end of the file is on the line after its last line break.
      {"empty after -996", "-996\n", 2, "the file ends before the header's NY (the number of rows)"},
      {"cut before the trailing fields", "-996 2 10 10\n0 20 100 110\n3 0 0 100\n0 0 0\n", 5,
       "the file ends before the header's seven fields after Y0"},
      {"a word for XMAX", "-996 2 10 10\n0 east 100 110\n", 2,
       "expected XMAX as a number, found 'east'"},
      {"a fraction for NX", "-996 2 10 10\n0 20 100 110\n3.0 0 0 100\n", 3,
       "expected NX (the number of columns) as a whole number from 1 to 2147483647, found '3.0'"},
      {"NY beyond 32 bits", "-996 4294967296 10 10\n", 1,
       "expected NY (the number of rows) as a whole number from 1 to 2147483647, found "
       "'4294967296'"},
      {"no rows", "-996 0 10 10\n0 20 100 110\n3 0 0 100\n0 0 0 0 0 0 0\n", 1,
       "the grid has no nodes (3 columns x 0 rows), so no column can be taken from it"},
      {"negative columns", "-996 2 10 10\n0 20 100 110\n-3 0 0 100\n0 0 0 0 0 0 0\n", 3,
       "the grid has no nodes (-3 columns x 2 rows), so no column can be taken from it"},
      {"nodes beyond 32 bits", "-996 70000 1 1\n0 69999 0 69999\n70000 0 0 0\n0 0 0 0 0 0 0\n", 1,
       "70000 columns x 70000 rows make 4900000000 nodes, more than the 2147483647 a grid may "
       "hold"},
      {"a rotation that is not finite", "-996 2 10 10\n0 20 100 110\n3 1e999 0 100\n0 0 0 0 0 0 0\n", 3,
       "expected ROT (the rotation) as a finite number, found inf"},
      {"rotated about an infinite YMIN", "-996 2 10 10\n0 20 -1e999 110\n3 30 0 100\n0 0 0 0 0 0 0\n", 2,
       "expected YMIN as a finite number, found -inf"},
      {"rotated, no row spacing", "-996 2 10 0\n0 20 100 110\n3 30 0 100\n0 0 0 0 0 0 0\n", 1,
       "YINC is 0: the spacing of rows must be a number other than 0"},
      {"XMAX off the spacing", "-996 2 9 10\n0 20 100 110\n3 0 0 100\n0 0 0 0 0 0 0\n", 2,
       "XMAX 20 does not fit XMIN 0 + XINC 9 x (3 - 1) = 18"},
      {"rows that run down, columns that run back", "-996 2 -10 -10\n0 20 110 100\n3 0 0 100\n0 0 0 0 0 0 0\n", 1,
       "XINC is -10: the spacing of columns must be positive"},
      {"an infinite YMIN", "-996 1 10 10\n0 20 1e999 110\n3 0 0 100\n0 0 0 0 0 0 0\n", 2,
       "the grid's Y from inf to 110 is not finite"},
  };
  // One ReadBuffers serves every refused open, so a refusal must leave it fit for the next case.
  ReadBuffers buffers;
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.text);
    expectRefusal([&] { openAt(file.path(), buffers); }, file.path(), c.line, c.message);
  }
}

// Worded as every reader words it: a count of one is "1 value", "1 column".
TEST(IrapAscii, RefusesFewerValuesThanTheHeaderAnnouncesAtTheLastValue) {
  const RefusalCase cases[] = {
      {"five of six", std::string(kHeader) + "1 2 3\n4 5\n\n", 6,
       "found 5 values, the header announces 6 (3 columns x 2 rows)"},
      {"one of six", std::string(kHeader) + "1\n", 5,
       "found 1 value, the header announces 6 (3 columns x 2 rows)"},
      {"one of a single column's two", "-996 2 10 10\n0 0 100 110\n1 0 0 100\n0 0 0 0 0 0 0\n7\n",
       5, "found 1 value, the header announces 2 (1 column x 2 rows)"},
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

// Regression: an IRAP grid from a stream that never ends (blank lines after
// its header, or one endless field) hung both programs.
TEST(IrapAscii, RefusesEndlessStreamsAtTheirLimit) {
  // Each case feeds a prefix and then an endless run of its block. Reading must stop at a byte
  // limit and point at the line where the white space or the field began.
  const struct {
    const char* what;
    std::string prefix, block;
    int line;
    const char* message;
  } cases[] = {
      {"endless blank lines after the header", kHeader, std::string(65536, '\n'), 4,
       "found more than 67108864 bytes of white space from line 4 on, and no field: reading "
       "stopped there"},
      {"endless spaces in the header", "-996 2\n", std::string(65536, ' '), 1,
       "found more than 67108864 bytes of white space from line 1 on, and no field: reading "
       "stopped there"},
      {"one endless field among the values", std::string(kHeader) + "1 2\n3 ",
       std::string(65536, '7'), 6,
       "the field that starts on line 6 is longer than 1048576 bytes, far more than any "
       "number needs"},
  };
  ReadBuffers buffers;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The FIFO's path is a temporary file's name with -pipe appended.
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

// A field longer than the stream's buffer reads as no number up to the limit.
TEST(IrapAscii, AFieldOfExactlyTheLimitReadsAsNoNumberOneByteMoreIsRefused) {
  ReadBuffers buffers;
  for (const int64_t extra : {0, 1}) {
    SCOPED_TRACE(extra);
    // A field of kMaxTokenBytes sevens for node 2; with extra 1 it is one byte longer.
    const std::string field(static_cast<std::size_t>(kMaxTokenBytes + extra), '7');
    TempFile file(std::string(kHeader) + "1 2\n" + field + " 4 5 6\n");
    const auto grid = openAt(file.path(), buffers);
    std::vector<NodeValue> out;
    if (extra == 0) {
      // Node 2 is the long field, read as no number, and node 3 still reads 4 after it.
      grid->readNodes({2, 3}, out);
      ASSERT_EQ(out.size(), 2u);
      EXPECT_FALSE(out[0].number);
      EXPECT_EQ(out[1].value, 4);
    } else {
      // Reading node 3 alone must pass node 2's field, and that is where the refusal comes from.
      expectRefusal([&] { grid->readNodes({3}, out); }, file.path(), 6,
                    "the field that starts on line 6 is longer than 1048576 bytes, far more "
                    "than any number needs");
    }
  }
}

}  // namespace
}  // namespace borehole
