#include "grid/binary/surfer7_binary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/expect_refusal.h"
#include "support/format_fixtures.h"
#include "support/temp_file.h"

namespace borehole {
namespace {

std::unique_ptr<GridSource> openAt(const std::string& path, ReadBuffers& buffers) {
  return openSurfer7Binary(GridFile::open(path), buffers);
}

constexpr uint32_t kDsrb = 0x42525344, kGrid = 0x44495247, kData = 0x41544144;
constexpr uint32_t kFlti = 0x49544c46;

struct GridFields {
  int32_t nRow = 2, nCol = 3;
  double xLL = 10, yLL = -5, xSize = 2.5, ySize = 4, rotation = 0, blank = 1e30;
};

Bytes& section(Bytes& b, uint32_t id, const std::string& body) {
  return b.u32(id).u32(static_cast<uint32_t>(body.size())).raw(body);
}
Bytes& version(Bytes& b, int32_t v) { return section(b, kDsrb, Bytes().i32(v).str()); }
std::string gridBody(const GridFields& g) {
  return Bytes().i32(g.nRow).i32(g.nCol).f64(g.xLL).f64(g.yLL).f64(g.xSize).f64(g.ySize)
      .f64(0).f64(1).f64(g.rotation).f64(g.blank).str();
}
std::string dataBody(const std::vector<double>& values) {
  Bytes b;
  for (double v : values) b.f64(v);
  return b.str();
}
const std::vector<double> kSix = {1, 2, 3, 4, 5, 6};

// A version 1 grid of GridFields{} and kSix, sections in the usual order.
std::string plainGrid() {
  Bytes b;
  version(b, 1);
  section(b, kGrid, gridBody({}));
  section(b, kData, dataBody(kSix));
  return b.str();
}

std::vector<double> valuesOf(GridSource& grid) {
  std::vector<double> values;
  for (const NodeValue& v : readAll(grid)) values.push_back(v.value);
  return values;
}

TEST(Surfer7Binary, ReadsTheFixtureAsItsSource) {
  ReadBuffers buffers;
  const auto grid = openAt(formatFixture("surfer7.grd"), buffers);
  // Doubles, but the converter writes its blank as the float 1.70141e38
  // (1.7014100092e38): only the blank rule is checked at node 5.
  expectTheSource(*grid, "Surfer 7 binary", false);
}

TEST(Surfer7Binary, TheLastNodeLiesOneSpacingPerNodeFromTheFirst) {
  TempFile file(plainGrid());
  ReadBuffers buffers;
  const auto grid = openAt(file.path(), buffers);
  const GridLattice& l = grid->lattice();
  EXPECT_EQ(l.ncols, 3);  // nCol, though GRID gives rows first
  EXPECT_EQ(l.nrows, 2);
  EXPECT_EQ(l.xMin, 10);
  EXPECT_EQ(l.xMax, 15);  // 10 + 2.5 x (3 - 1)
  EXPECT_EQ(l.yMin, -5);
  EXPECT_EQ(l.yMax, -1);  // -5 + 4 x (2 - 1)
  EXPECT_EQ(l.registration, Registration::node);
  EXPECT_EQ(valuesOf(*grid), kSix);
}

TEST(Surfer7Binary, SkipsSectionsItDoesNotKnowBySize) {
  const std::string faults = "fault lines, 23 bytes.";
  struct Case {
    const char* what;
    std::string bytes;
  };
  Bytes before, between, longGrid;
  version(before, 1);
  section(before, kFlti, faults);
  section(before, kGrid, gridBody({}));
  section(before, kData, dataBody(kSix));
  version(between, 2);
  section(between, kGrid, gridBody({}));
  section(between, kFlti, faults);
  section(between, 0x01020304, "");
  section(between, kData, dataBody(kSix));
  section(between, kFlti, faults);
  // A larger DSRB and GRID section: the bytes beyond their fields are skipped.
  section(longGrid, kDsrb, Bytes().i32(1).raw("more").str());
  section(longGrid, kGrid, gridBody({}) + "extra");
  section(longGrid, kData, dataBody(kSix));
  Bytes sixteenth;
  version(sixteenth, 1);
  for (int k = 0; k < 7; ++k) section(sixteenth, kFlti, faults);
  section(sixteenth, kGrid, gridBody({}));
  for (int k = 0; k < 6; ++k) section(sixteenth, kFlti, "");
  section(sixteenth, kData, dataBody(kSix));
  const Case cases[] = {{"a fault section before GRID", before.str()},
                        {"DATA as the 16th section, the last one walked to", sixteenth.str()},
                        {"unknown sections between GRID and DATA and after", between.str()},
                        {"DSRB and GRID longer than their fields", longGrid.str()}};
  ReadBuffers buffers;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.bytes);
    EXPECT_EQ(valuesOf(*openAt(file.path(), buffers)), kSix);
    PipeFile pipe(c.bytes);
    EXPECT_EQ(valuesOf(*openAt(pipe.path(), buffers)), kSix);
  }
}

TEST(Surfer7Binary, Version1BlanksFromTheBlankValueUpVersion2OnlyAtIt) {
  const struct {
    double value;
    bool blank1, blank2;
  } cases[] = {
      {1e30, true, true},     {2e30, true, false},   {INFINITY, true, false},
      {9.99e29, false, false}, {-1e30, false, false}, {NAN, true, true},
  };
  ReadBuffers buffers;
  for (int32_t v : {1, 2}) {
    Bytes b;
    version(b, v);
    section(b, kGrid, gridBody({}));
    section(b, kData, dataBody(kSix));
    TempFile file(b.str());
    const auto grid = openAt(file.path(), buffers);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(v) + ": " + std::to_string(c.value));
      EXPECT_EQ(grid->isBlank(c.value), v == 1 ? c.blank1 : c.blank2);
    }
  }
}

std::string withGrid(const GridFields& g, const std::string& data) {
  Bytes b;
  version(b, 1);
  section(b, kGrid, gridBody(g));
  return b.raw(data).str();
}

TEST(Surfer7Binary, RefusesLayoutsThatCannotServe) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  const std::string data = Bytes().u32(kData).u32(48).raw(dataBody(kSix)).str();
  GridFields rotated, noRows, negativeColumns, huge, flatX, fewestRows;
  rotated.rotation = 30;
  noRows.nRow = 0;
  negativeColumns.nCol = -2;
  huge.nRow = huge.nCol = 65536;
  flatX.xSize = 0;
  fewestRows.nRow = INT32_MIN;
  Bytes v3, noGrid, noData, dataFirst, sizeMismatch, shortData, shortGrid, twoGrids, cutSkip,
      shortDsrb;
  version(v3, 3);
  version(noGrid, 1);
  section(noGrid, kFlti, "abc");
  version(noData, 1);
  section(noData, kGrid, gridBody({}));
  version(dataFirst, 1);
  section(dataFirst, kData, dataBody(kSix));
  version(sizeMismatch, 1);
  section(sizeMismatch, kGrid, gridBody({}));
  section(sizeMismatch, kData, dataBody({1, 2, 3, 4, 5}));
  version(shortGrid, 1);
  section(shortGrid, kGrid, gridBody({}).substr(0, 40));
  version(twoGrids, 1);
  section(twoGrids, kGrid, gridBody({}));
  section(twoGrids, kGrid, gridBody({}));
  version(cutSkip, 1);
  cutSkip.u32(kFlti).u32(1000).raw("only a few bytes");
  section(shortDsrb, kDsrb, "ab");
  Bytes zeros, zerosAfterGrid, manyFaults;
  version(zeros, 1).raw(std::string(200, '\0'));
  version(zerosAfterGrid, 1);
  section(zerosAfterGrid, kGrid, gridBody({})).raw(std::string(200, '\0'));
  version(manyFaults, 2);
  section(manyFaults, kGrid, gridBody({}));
  for (int k = 0; k < 14; ++k) section(manyFaults, kFlti, "");
  section(manyFaults, kData, dataBody(kSix));
  const Case cases[] = {
      {"unknown version", v3.str(), "unknown Surfer 7 version 3: versions 1 and 2 are read"},
      {"no GRID section", noGrid.str(), "the file ends after 23 bytes with no GRID section"},
      {"no DATA section", noData.str(), "the file ends after 92 bytes with no DATA section"},
      {"DATA before GRID", dataFirst.str(),
       "the DATA section at byte 12 comes before any GRID section"},
      {"DATA size mismatch", sizeMismatch.str(),
       "the DATA section at byte 92 announces 40 bytes, the GRID section's 3 x 2 nodes take "
       "48 (8 each)"},
      {"a file that ends inside DATA", plainGrid().substr(0, 139),
       "the file holds 139 bytes, its DATA section at byte 92 announces 48 bytes of values, "
       "up to byte 148"},
      {"GRID shorter than its fields", shortGrid.str(),
       "the GRID section at byte 12 announces 40 bytes, fewer than the 72 of its fields"},
      {"two GRID sections", twoGrids.str(), "a second GRID section at byte 92: a grid holds one"},
      {"a skipped section cut", cutSkip.str(),
       "the file ends after 36 bytes, inside the 'FLTI' section at byte 12, which announces "
       "1000 bytes"},
      {"DSRB too short for its version", shortDsrb.str(),
       "the DSRB section at byte 0 announces 2 bytes, fewer than the 4 of its version"},
      {"zeros after DSRB: sections of 8 bytes", zeros.str(),
       "the first 16 sections (bytes 0 to 131) hold no GRID section: found 'DSRB', "
       "0x00000000 x 15, expected GRID and DATA among the first few"},
      {"zeros after GRID", zerosAfterGrid.str(),
       "the first 16 sections (bytes 0 to 203) hold no DATA section: found 'DSRB', 'GRID', "
       "0x00000000 x 14, expected GRID and DATA among the first few"},
      {"DATA as the 17th section", manyFaults.str(),
       "the first 16 sections (bytes 0 to 203) hold no DATA section: found 'DSRB', 'GRID', "
       "'FLTI' x 14, expected GRID and DATA among the first few"},
      {"rotated", withGrid(rotated, data),
       "the grid is rotated by 30 degrees (the GRID section's rotation): rotated grids are "
       "not read"},
      {"no rows", withGrid(noRows, data),
       "the grid has no nodes (3 columns x 0 rows), so no column can be taken from it"},
      {"negative columns", withGrid(negativeColumns, data),
       "the grid has no nodes (-2 columns x 2 rows), so no column can be taken from it"},
      // Regression: the last row's Y was worked out in int before the count
      // was checked (found by the fuzzer).
      {"the lowest int32 for rows", withGrid(fewestRows, data),
       "the grid has no nodes (3 columns x -2147483648 rows), so no column can be taken "
       "from it"},
      {"counts beyond 32 bits", withGrid(huge, data),
       "65536 columns x 65536 rows make 4294967296 nodes, more than the 2147483647 a grid "
       "may hold"},
      {"no spacing of columns", withGrid(flatX, data),
       "the GRID section's xSize is 0: the spacing of columns must be positive"},
  };
  ReadBuffers buffers;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.bytes);
    expectRefusal([&] { openAt(file.path(), buffers); }, file.path(), 0, c.message);
  }
}

TEST(Surfer7Binary, RefusesTheFixtureCutAtEveryByte) {
  const std::string bytes = fileContent(formatFixture("surfer7.grd"));
  ASSERT_EQ(bytes.size(), 196u);  // DSRB 0-11, GRID 12-91, DATA 92-195
  const struct {
    const char* where;
    std::size_t first, last;
  } fields[] = {
      {"the DSRB section's id", 0, 3},        {"the DSRB section's size", 4, 7},
      {"the DSRB section's version", 8, 11},  {"the section header at byte 12's id", 12, 15},
      {"the section header at byte 12's size", 16, 19},
      {"the GRID section's nRow", 20, 23},    {"the GRID section's nCol", 24, 27},
      {"the GRID section's xLL", 28, 35},     {"the GRID section's yLL", 36, 43},
      {"the GRID section's xSize", 44, 51},   {"the GRID section's ySize", 52, 59},
      {"the GRID section's zMin", 60, 67},    {"the GRID section's zMax", 68, 75},
      {"the GRID section's rotation", 76, 83},
      {"the GRID section's blankValue", 84, 91},
      {"the section header at byte 92's id", 92, 95},
      {"the section header at byte 92's size", 96, 99},
  };
  ReadBuffers buffers;
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    const std::string ends = "the file ends after " + std::to_string(cut) + " bytes";
    std::string message;
    if (cut == 12) message = ends + " with no GRID section";
    if (cut == 92) message = ends + " with no DATA section";
    for (const auto& f : fields) {
      if (message.empty() && cut <= f.last) {
        message = ends + ", in " + f.where + " (bytes " + std::to_string(f.first) + " to " +
                  std::to_string(f.last) + ")";
      }
    }
    if (message.empty()) {
      message = "the file holds " + std::to_string(cut) +
                " bytes, its DATA section at byte 92 announces 96 bytes of values, up to byte 196";
    }
    TempFile file(bytes.substr(0, cut));
    expectRefusal([&] { openAt(file.path(), buffers); }, file.path(), 0, message);
  }
}

// Regression: a file of empty sections was walked 8 bytes a read: DSRB and
// 16 MB of zeros took 6 s, a sparse file of 1 TB would have taken days.
TEST(Surfer7Binary, AHugeFileOfEmptySectionsIsRefusedAfterItsFirstFew) {
  Bytes dsrb;
  version(dsrb, 1);
  const std::string message =
      "the first 16 sections (bytes 0 to 131) hold no GRID section: found 'DSRB', "
      "0x00000000 x 15, expected GRID and DATA among the first few";
  ReadBuffers buffers;
  TempFile sparse(dsrb.str());
  ASSERT_EQ(::truncate(sparse.c_str(), off_t{1} << 40), 0) << "no sparse file of 1 TiB here";
  expectRefusal([&] { openAt(sparse.path(), buffers); }, sparse.path(), 0, message);
  PipeFile pipe(dsrb.str() + std::string(60000, '\0'));
  expectRefusal([&] { openAt(pipe.path(), buffers); }, pipe.path(), 0, message);
}

TEST(Surfer7Binary, APipeCutInsideDataIsRefusedWhenItsValuesAreRead) {
  const std::string bytes = plainGrid();
  PipeFile pipe(bytes.substr(0, bytes.size() - 5));
  ReadBuffers buffers;
  const auto grid = openAt(pipe.path(), buffers);
  std::vector<NodeValue> out;
  grid->readNodes({0, 1}, out);  // before the cut
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].value, 2);
  expectRefusal([&] { grid->readNodes({5}, out); }, pipe.path(), 0,
                "the file holds 143 bytes, its DATA section at byte 92 announces 48 bytes of "
                "values, up to byte 148");
}

}  // namespace
}  // namespace borehole
