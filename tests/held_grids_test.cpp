// Grids that are no regular files, held for a run that reads them more than
// once: through real FIFOs, each fed once.
#include "grid/held_grids.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "grid/open_grid.h"
#include "support/expect_refusal.h"
#include "support/fed_fifo.h"
#include "support/format_fixtures.h"

namespace borehole {
namespace {

ReadBuffers holding(std::size_t limit = kHeldGridLimit) {
  ReadBuffers buffers;
  buffers.held = std::make_shared<HeldGrids>(limit);
  return buffers;
}

// Regression: each reading opened a FIFO anew, and all but the first found
// it empty ("the file ends before the header line").
TEST(HeldGrids, EveryReadingOfAFifoAfterTheFirstReadsTheBytesHeld) {
  const struct {
    const char* fixture;
    const char* format;
    bool floatValues;
  } cases[] = {
      {"source.grd", "Surfer 6 text", false},   {"surfer6.grd", "Surfer 6 binary", true},
      {"surfer7.grd", "Surfer 7 binary", false}, {"irap.irap", "IRAP classic ASCII", false},
      {"irap_binary.gri", "IRAP binary", true},  {"zmap.dat", "ZMAP+", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    FedFifo fifo(fileContent(formatFixture(c.fixture)));
    ReadBuffers buffers = holding();
    // The first reading stops after the header: the second takes the rest
    // from the FIFO, where the first left it.
    EXPECT_EQ(openGrid(fifo.path(), buffers)->lattice(), kSourceLattice);
    std::vector<NodeValue> corners;
    openGrid(fifo.path(), buffers)->readNodes({0, 11}, corners);
    ASSERT_EQ(corners.size(), 2u);
    EXPECT_EQ(corners[1].value, c.floatValues ? static_cast<double>(33.25f) : 33.25);
    ASSERT_TRUE(fifo.ended()) << "the FIFO was not read to its end";
    // Now held whole: read from memory, by offset.
    const auto third = openGrid(fifo.path(), buffers);
    expectTheSource(*third, c.format, c.floatValues);
    // The same FIFO by another name is the same grid, not opened again.
    const std::string link = fifo.path() + ".link";
    ASSERT_EQ(::symlink(fifo.path().c_str(), link.c_str()), 0);
    expectTheSource(*openGrid(link, buffers), c.format, c.floatValues);
    ::unlink(link.c_str());
  }
}

TEST(HeldGrids, AGridBeyondTheLimitIsRefusedNamingTheFile) {
  const std::string grid = "DSAA\n2 1\n0 1\n0 1\n1 2\n1 2\n";  // 25 bytes
  {
    SCOPED_TRACE("exactly at the limit");
    FedFifo fifo(grid);
    ReadBuffers buffers = holding(25);
    std::vector<NodeValue> values;
    openGrid(fifo.path(), buffers)->readNodes({0, 1}, values);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1].value, 2);
  }
  const std::string refusal = ", which can be read only once, and the run reads its grids more "
                              "than once: such a grid is held in memory, and this one holds more "
                              "than the ";
  {
    SCOPED_TRACE("a byte beyond it");
    FedFifo fifo(grid);
    ReadBuffers buffers = holding(24);
    expectRefusal([&] { openGrid(fifo.path(), buffers); }, fifo.path(), 0,
                  "the grid is a pipe" + refusal + "24 bytes allowed: give it as a regular file");
  }
  {
    SCOPED_TRACE("a device without end");
    ReadBuffers buffers = holding(100);
    expectRefusal([&] { openGrid("/dev/zero", buffers); }, "/dev/zero", 0,
                  "the grid is a character device" + refusal +
                      "100 bytes allowed: give it as a regular file");
  }
}

}  // namespace
}  // namespace borehole
