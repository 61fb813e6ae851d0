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

TEST(ViewKeys, ArrowsMoveByOneNodeAlongTheGridsOwnAxes) {
  // Rotated by 30 degrees: u = (cos 30, sin 30) = (0.866025403784438647, 0.5)
  // on the map, v = (-0.5, 0.866025403784438647).
  const double c30 = 0.866025403784438647;
  struct Case {
    const char* grid;
    GridLattice lattice;
    ViewKey key;
    double x, y;
  };
  const Case cases[] = {
      {"unrotated", lattice(), ViewKey::right, 110, 50},
      {"unrotated", lattice(), ViewKey::left, 90, 50},
      {"unrotated", lattice(), ViewKey::up, 100, 52},
      {"unrotated", lattice(), ViewKey::down, 100, 48},
      // A quarter turn: u runs along the map's +Y, v along its -X.
      {"rotated 90", lattice(rotatedAxes(7, 3, 90, false)), ViewKey::right, 100, 60},
      {"rotated 90", lattice(rotatedAxes(7, 3, 90, false)), ViewKey::left, 100, 40},
      {"rotated 90", lattice(rotatedAxes(7, 3, 90, false)), ViewKey::up, 98, 50},
      {"rotated 90", lattice(rotatedAxes(7, 3, 90, false)), ViewKey::down, 102, 50},
      {"rotated 30", lattice(rotatedAxes(7, 3, 30, false)), ViewKey::right, 100 + 10 * c30, 55},
      {"rotated 30", lattice(rotatedAxes(7, 3, 30, false)), ViewKey::left, 100 - 10 * c30, 45},
      {"rotated 30", lattice(rotatedAxes(7, 3, 30, false)), ViewKey::up, 99, 50 + 2 * c30},
      {"rotated 30", lattice(rotatedAxes(7, 3, 30, false)), ViewKey::down, 101, 50 - 2 * c30},
      // Rows that run toward -Y: Up follows the grid's v, the map's -Y.
      {"rows reversed", lattice(rotatedAxes(7, 3, 0, true)), ViewKey::up, 100, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.grid) + ", " + nameOf(c.key));
    const View next = viewAfter(View{{100, 50}, 25}, c.key, c.lattice);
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
