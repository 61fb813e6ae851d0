/*
 * Checks the Surfer 6 binary reader against hand-built files. header writes the 56-byte header,
 * the values follow as float32, and each test opens a file or a pipe through openAt. It then reads
 * nodes or expects a refusal whose message carries exact byte counts. The cases cover selective
 * reads across read spans, pipes, the blank rule and every truncation of the fixture.
 */
#include "grid/binary/surfer6_binary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/expect_refusal.h"
#include "support/format_fixtures.h"
#include "support/temp_file.h"

namespace borehole {
namespace {

std::unique_ptr<GridSource> openAt(const std::string& path, ReadBuffers& buffers) {
  return openSurfer6Binary(GridFile::open(path), buffers);
}

// A Surfer 6 binary header: counts and extent (zlo, zhi not read).
Bytes header(int16_t nx, int16_t ny, double xlo, double xhi, double ylo, double yhi) {
  Bytes b;
  // Four tag bytes, two int16 counts and six doubles make 4 + 4 + 48 = 56 bytes.
  b.text("DSBB").i16(nx).i16(ny).f64(xlo).f64(xhi).f64(ylo).f64(yhi).f64(0).f64(1);
  return b;
}

TEST(Surfer6Binary, ReadsTheFixtureAsItsSourceRoundedToFloat) {
  ReadBuffers buffers;
  const auto grid = openAt(formatFixture("surfer6.grd"), buffers);
  for (const NodeValue& v : expectTheSource(*grid, "Surfer 6 binary", true)) {
    EXPECT_TRUE(v.number);
  }
}

TEST(Surfer6Binary, ReadsOnlyTheNodesAskedForInTheirOrder) {
  // 200 x 100 nodes valued by their index; a read spans at most 64 KiB
  // (16384 values), so nodes 0 and 16383 share one read and 16384 starts
  // the next.
  Bytes b = header(200, 100, 0, 199, 0, 99);
  // Every index below 2^24 is exact as float32, so each node reads back as its own index.
  for (int k = 0; k < 20000; ++k) b.f32(static_cast<float>(k));
  TempFile file(b.str());
  ReadBuffers buffers;
  const auto grid = openAt(file.path(), buffers);
  const std::vector<int32_t> nodes = {0, 1, 16383, 16384, 19998, 19999};
  std::vector<NodeValue> out;
  grid->readNodes(nodes, out);
  ASSERT_EQ(out.size(), nodes.size());
  for (std::size_t k = 0; k < nodes.size(); ++k) EXPECT_EQ(out[k].value, nodes[k]) << k;
}

TEST(Surfer6Binary, ReadsThroughAPipeAndRefusesOneCutShort) {
  Bytes b = header(3, 2, 0, 20, 100, 110);
  for (float v : {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f}) b.f32(v);
  ReadBuffers buffers;
  {
    // Built in its own scope, so this pipe and grid are gone before the cut one is opened with the
    // same buffers.
    PipeFile pipe(b.str());
    const auto grid = openAt(pipe.path(), buffers);
    std::vector<NodeValue> out;
    grid->readNodes({1, 5}, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].value, 2.5);
    EXPECT_EQ(out[1].value, 6.5);
  }
  // Header, five values and two bytes: 56 + 20 + 2 = 78 of the 80 that 3 x 2 nodes need. Through a
  // pipe the open succeeds, and the shortfall shows only when readNodes reaches the end.
  PipeFile cut(b.str().substr(0, 56 + 4 * 5 + 2));
  const auto grid = openAt(cut.path(), buffers);
  std::vector<NodeValue> out;
  expectRefusal([&] { grid->readNodes({0, 5}, out); }, cut.path(), 0,
                "the file holds 78 bytes, its header announces 80: 56 of header and 4 for "
                "each of 3 x 2 nodes");
}

TEST(Surfer6Binary, BlankIsAtOrAboveTheBlankValueOrNaN) {
  ReadBuffers buffers;
  const auto grid = openAt(formatFixture("surfer6.grd"), buffers);
  const struct {
    double value;
    bool blank;
  } cases[] = {
      {static_cast<double>(1.70141e38f), true},  // as the file holds it: 1.7014100092e38
      {1.70141e38, true},
      {1.7014e38, false},
      {INFINITY, true},
      {std::numeric_limits<double>::quiet_NaN(), true},
      {-1.70141e38, false},
      {-INFINITY, false},
      {0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(grid->isBlank(c.value), c.blank);
  }
}

TEST(Surfer6Binary, RefusesHeadersThatCannotServe) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  const std::string values(4 * 12, '\0');
  // The largest int16 counts announce 56 + 4 x 32767 x 32767 = 4294705212 bytes, beyond the int32
  // range, and the message shows that sum in full. One value short leaves 56 + 44 = 100 of 104
  // bytes.
  const Case cases[] = {
      {"no columns", header(0, 3, 0, 300, 0, 200).str(),
       "the grid has no nodes (0 columns x 3 rows), so no column can be taken from it"},
      {"negative rows", header(4, -3, 0, 300, 0, 200).str(),
       "the grid has no nodes (4 columns x -3 rows), so no column can be taken from it"},
      {"one value short", header(4, 3, 0, 300, 0, 200).raw(values.substr(4)).str(),
       "the file holds 100 bytes, its header announces 104: 56 of header and 4 for each of "
       "4 x 3 nodes"},
      {"the largest counts, no values", header(32767, 32767, 0, 1, 0, 1).str(),
       "the file holds 56 bytes, its header announces 4294705212: 56 of header and 4 for "
       "each of 32767 x 32767 nodes"},
      {"first and last column at one X", header(4, 3, 5, 5, 0, 200).raw(values).str(),
       "the grid's 4 nodes along X all lie at 5: the first and last must differ"},
      {"infinite yhi", header(4, 3, 0, 300, 0, INFINITY).raw(values).str(),
       "the grid's Y from 0 to inf is not finite"},
  };
  ReadBuffers buffers;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.bytes);
    expectRefusal([&] { openAt(file.path(), buffers); }, file.path(), 0, c.message);
  }
}

TEST(Surfer6Binary, RefusesTheFixtureCutAtEveryByte) {
  const std::string bytes = fileContent(formatFixture("surfer6.grd"));
  // The fixture is 56 header bytes plus 4 x 3 float32 nodes, 48 bytes.
  ASSERT_EQ(bytes.size(), 104u);
  const struct {
    const char* name;
    std::size_t first, last;
  } fields[] = {{"tag", 0, 3},   {"nx", 4, 5},    {"ny", 6, 7},    {"xlo", 8, 15}, {"xhi", 16, 23},
                {"ylo", 24, 31}, {"yhi", 32, 39}, {"zlo", 40, 47}, {"zhi", 48, 55}};
  ReadBuffers buffers;
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    std::string message;
    for (const auto& f : fields) {
      // The first field whose last byte is not yet in the file names the cut: cut 4 falls in nx
      // (bytes 4 to 5), since the tag ends at byte 3.
      if (cut <= f.last && message.empty()) {
        message = "the file ends after " + std::to_string(cut) +
                  " bytes, in the Surfer 6 binary header's " + f.name + " (bytes " +
                  std::to_string(f.first) + " to " + std::to_string(f.last) + ")";
      }
    }
    // From cut 56 on the header is whole, so the refusal turns to the file's size against the 104
    // bytes announced.
    if (message.empty()) {
      message = "the file holds " + std::to_string(cut) +
                " bytes, its header announces 104: 56 of header and 4 for each of 4 x 3 nodes";
    }
    TempFile file(bytes.substr(0, cut));
    expectRefusal([&] { openAt(file.path(), buffers); }, file.path(), 0, message);
  }
}

}  // namespace
}  // namespace borehole
