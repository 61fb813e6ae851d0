#include "frame/view_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "support/lattice_of.h"

namespace borehole {
namespace {

// 3 x 5 nodes: node spacing 10 along u (X), 2 along v (Y).
GridLattice lattice(std::optional<GridAxes> axes = std::nullopt) {
  return nodeLattice(3, 5, 0, 20, 0, 8, axes);
}

const char* nameOf(ViewKey key) {
  switch (key) {
    case ViewKey::left: return "left";
    case ViewKey::right: return "right";
    case ViewKey::down: return "down";
    case ViewKey::up: return "up";
    case ViewKey::pageUp: return "page up";
    case ViewKey::pageDown: return "page down";
  }
  return "";
}

// Regression: on a grid turned by 140 degrees Up moved the location along
// the grid's v axis, south-west on the map.
TEST(ViewKeys, ArrowsMoveNorthSouthEastAndWestByTheNodeSpacing) {
  struct Case {
    const char* grid;
    GridLattice lattice;
    ViewKey key;
    int nodes;
    double x, y;
  };
  const Case cases[] = {
      {"unrotated", lattice(), ViewKey::right, 1, 110, 50},
      {"unrotated", lattice(), ViewKey::left, 1, 90, 50},
      {"unrotated", lattice(), ViewKey::up, 1, 100, 52},
      {"unrotated", lattice(), ViewKey::down, 1, 100, 48},
      // Whatever way the grid is turned, Up is north and Right east.
      {"rotated 90", lattice(rotatedAxes(7, 3, 90, false)), ViewKey::right, 1, 110, 50},
      {"rotated 90", lattice(rotatedAxes(7, 3, 90, false)), ViewKey::up, 1, 100, 52},
      {"rotated 140", lattice(rotatedAxes(7, 3, 140, false)), ViewKey::up, 1, 100, 52},
      {"rotated 140", lattice(rotatedAxes(7, 3, 140, false)), ViewKey::down, 1, 100, 48},
      {"rotated 140", lattice(rotatedAxes(7, 3, 140, false)), ViewKey::left, 1, 90, 50},
      {"rows reversed", lattice(rotatedAxes(7, 3, 0, true)), ViewKey::up, 1, 100, 52},
      // Shift: ten nodes.
      {"unrotated", lattice(), ViewKey::right, kShiftNodes, 200, 50},
      {"rotated 140", lattice(rotatedAxes(7, 3, 140, false)), ViewKey::down, kShiftNodes, 100,
       30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.grid) + ", " + nameOf(c.key) + " by " + std::to_string(c.nodes));
    const View next = viewAfter(View{{100, 50}, 25}, c.key, c.lattice, c.nodes);
    EXPECT_NEAR(next.at.x, c.x, 1e-12);
    EXPECT_NEAR(next.at.y, c.y, 1e-12);
    EXPECT_EQ(next.verticalScale, 25);
  }
}

TEST(ViewKeys, AnAxisOfOneNodeStepsByTheOthersSpacingOrItsPixel) {
  GridLattice oneRow = lattice();
  oneRow.nrows = 1;
  oneRow.yMax = 0;
  EXPECT_EQ(viewAfter(View{{100, 50}, 1}, ViewKey::up, oneRow).at.y, 60);
  GridLattice raster = oneRow;
  raster.registration = Registration::pixel;
  raster.pixelWidth = 10;
  raster.pixelHeight = 4;
  EXPECT_EQ(viewAfter(View{{100, 50}, 1}, ViewKey::down, raster).at.y, 46);
}

TEST(ViewKeys, PageUpHalvesAndPageDownDoublesTheScale) {
  struct Case {
    ViewKey key;
    double from, scale;
  };
  const Case cases[] = {
      {ViewKey::pageUp, 100, 50},
      {ViewKey::pageDown, 100, 200},
      // The smallest double halves to 0, the largest doubles to infinity:
      // the frame would refuse either, so the scale stays.
      {ViewKey::pageUp, 4.9406564584124654e-324, 4.9406564584124654e-324},
      {ViewKey::pageDown, 1.7976931348623157e308, 1.7976931348623157e308},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(nameOf(c.key)) + " from " + std::to_string(c.from));
    const View next = viewAfter(View{{100, 50}, c.from}, c.key, lattice(rotatedAxes(7, 3, 30, false)));
    EXPECT_EQ(next.verticalScale, c.scale);
    EXPECT_EQ(next.at.x, 100);
    EXPECT_EQ(next.at.y, 50);
  }
}

}  // namespace
}  // namespace borehole
