#include "model/section/surface_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_file.h"

namespace borehole {
namespace {

// 3 x 2 nodes: node 2 holds a value below any double (which the Surfer
// blank rule, values from 1.70141e38 up, does not take), node 4 the Surfer
// blank, node 3 a word.
const char kGrid[] =
    "DSAA\n3 2\n0 20\n0 10\n1 6\n"
    "1 2 -1e999\n"
    "nan 1.70141e38 6\n";

// Slice 0 reads path; slice 1 names no file, which the map never opens.
Project projectOf(const std::string& path) {
  Project project;
  project.path = "map.prj";
  project.slices.push_back(Slice{"Top", path, {1, 2, 3}, 2});
  project.slices.push_back(Slice{"Base", "no-such-grid.grd", {1, 2, 3}, 3});
  return project;
}

TEST(SurfaceMap, ReadsSlice0AtTheNodesAskedForOnceItsLatticeIsKnown) {
  const TempFile grid(kGrid, ".grd");
  ReadBuffers buffers;
  int asked = 0;
  const SurfaceNodes surface = readSurface(
      projectOf(grid.path()),
      [&asked](const GridLattice& lattice) {
        ++asked;
        EXPECT_EQ(lattice.ncols, 3);
        EXPECT_EQ(lattice.nrows, 2);
        return std::vector<int32_t>{0, 2, 3, 4, 5};
      },
      buffers);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(surface.lattice.xMax, 20);
  EXPECT_EQ(surface.nodes, (std::vector<int32_t>{0, 2, 3, 4, 5}));
  ASSERT_EQ(surface.values.size(), 5u);
  EXPECT_EQ(surface.values[0], 1);
  EXPECT_EQ(surface.values[2], 0);  // the word reads 0, shown as it is
  EXPECT_EQ(surface.values[4], 6);
  // A value below any double is shown as blank, not refused.
  EXPECT_EQ(surface.blank, (std::vector<uint8_t>{0, 1, 0, 1, 0}));
  EXPECT_EQ(surface.entryOf(4), 3);
  EXPECT_EQ(surface.entryOf(1), -1);
}

// Regression: the legend gave the extremes of the nodes the pixels show
// (1547.62), not the surface's (1547.20).
TEST(SurfaceMap, ItsExtremesAreThoseOfEveryNodeNotBlankReadInTheSamePass) {
  const TempFile grid(kGrid, ".grd");
  ReadBuffers buffers;
  // Two blank nodes asked for; the extremes, 0 (the word) and 6, lie at
  // nodes not asked for.
  const SurfaceNodes surface = readSurface(
      projectOf(grid.path()), [](const GridLattice&) { return std::vector<int32_t>{2, 4}; },
      buffers);
  EXPECT_EQ(surface.nodes, (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(surface.blank, (std::vector<uint8_t>{1, 1}));
  EXPECT_TRUE(surface.anyValue);
  EXPECT_EQ(surface.low, 0);
  EXPECT_EQ(surface.high, 6);
  const TempFile allBlank("DSAA\n2 2\n0 1\n0 1\n0 0\n1.70141e38 1.70141e38\n1.70141e38 1.70141e38\n", ".grd");
  const SurfaceNodes none = readSurface(
      projectOf(allBlank.path()), [](const GridLattice&) { return std::vector<int32_t>{0}; },
      buffers);
  EXPECT_FALSE(none.anyValue);
}

// Every node is read for the extremes a part at a time, so that memory
// follows the part, not the grid (it once held every node at once); past
// the limit of a whole reading, the extremes are the nodes read, and said
// to be.
TEST(SurfaceMap, ReadsItsExtremesInPartsOrAtTheNodesAskedForPastTheLimit) {
  const TempFile grid(kGrid, ".grd");
  struct Case {
    SurfaceParts parts;
    bool exact;
    double low;
  };
  const Case cases[] = {
      {{2, 100}, true, 0},  // three readings of two nodes
      {{4, 100}, true, 0},  // a short last part
      {{6, 100}, true, 0},  // one reading
      {{2, 5}, false, 1},   // six nodes, past five: nodes 0 and 5 alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parts.part * 1000 + c.parts.exactUpTo);
    ReadBuffers buffers;
    const SurfaceNodes surface = readSurface(
        projectOf(grid.path()), [](const GridLattice&) { return std::vector<int32_t>{0, 5}; },
        buffers, c.parts);
    EXPECT_EQ(surface.exact, c.exact);
    EXPECT_EQ(surface.nodes, (std::vector<int32_t>{0, 5}));
    EXPECT_EQ(surface.values, (std::vector<double>{1, 6}));
    EXPECT_EQ(surface.blank, (std::vector<uint8_t>{0, 0}));
    // The least, 0, is the word at node 3, which only a whole reading sees.
    EXPECT_EQ(surface.low, c.low);
    EXPECT_EQ(surface.high, 6);
  }
}

TEST(SurfaceMap, RefusesAGridThatCannotBeOpenedNamingTheSlice) {
  ReadBuffers buffers;
  try {
    readSurface(projectOf("missing.grd"),
                [](const GridLattice&) { return std::vector<int32_t>{0}; }, buffers);
    ADD_FAILURE() << "accepted";
  } catch (const InputError& e) {
    EXPECT_EQ(e.file(), "missing.grd");
    EXPECT_NE(e.message().find("(slice 0 'Top', listed on line 2 of map.prj)"),
              std::string::npos)
        << e.message();
  }
}

}  // namespace
}  // namespace borehole
