// Grids on axes of their own: IRAP grids rotated by ROT or whose rows run
// toward -Y, read by both IRAP readers and placed by the cell rule and the
// bilinear reading at map points whose values are known by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "model/column.h"
#include "support/lattice_writer.h"
#include "support/temp_file.h"

namespace borehole {
namespace {

// 5 x 4 nodes, 25 apart along u and 20 along v: the nodes' extent is
// 0 ... 100 by 0 ... 60, the cell rule's cells 20 x 15.
LatticeLayout latticeAt(double rotation, double yinc) {
  LatticeLayout layout;
  layout.xori = 1000;
  layout.yori = 2000;
  layout.xinc = 25;
  layout.yinc = yinc;
  layout.nx = 5;
  layout.ny = 4;
  layout.rotation = rotation;
  return layout;
}

// Exact in float32 at every node.
double plane(double u, double v) { return 1000 + 2 * u + 3 * v; }

// Slice 0 reads the grid at path.
Project projectOf(const std::string& path) {
  Project project;
  project.path = "rotated.prj";
  project.slices.push_back(Slice{"top", path, {1, 2, 3}, 2});
  return project;
}

LocationColumn columnAt(const std::string& path, Location at, Method method) {
  return readBorehole(projectOf(path), {at}, method).columnAt(at);
}

struct Written {
  const char* format;
  std::string bytes;
};

std::vector<Written> writtenAs(const LatticeLayout& layout, bool withZmap) {
  std::vector<Written> files = {{"IRAP binary", irapBinaryOf(layout, plane)},
                                {"IRAP classic ASCII", irapAsciiOf(layout, plane)}};
  if (withZmap) files.push_back({"ZMAP+", zmapPlusOf(layout, plane)});
  return files;
}

const double kRotations[] = {0, 30, 90, 140, 180, 270, -90, 450};

TEST(RotatedGrid, ReadsTheValuesKnownAtMapPointsByBothRules) {
  // A grid position in node steps, the cell the cell rule takes there (its
  // cells are 20 x 15: column floor(u / 20), row floor(v / 15)) and the
  // plane's value 1000 + 2u + 3v that the bilinear reading gives.
  const struct {
    double i, j;
    int column, row;
    double bilinear;  // NaN: outside the nodes, refused by the bilinear reading
  } points[] = {
      {1.3, 0.6, 1, 0, 1101},   // u 32.5, v 12
      {3.5, 2.2, 4, 2, 1307},   // u 87.5, v 44
      {0.1, 2.9, 0, 3, 1179},   // u 2.5, v 58
      {2, 1, 2, 1, 1160},       // on node (2, 1): u 50, v 20
      {3.98, 2.97, 4, 3, 1377.2},  // u 99.5, v 59.4: by the last node
      {-0.6, -0.5, 0, 0, NAN},  // u -15, v -10: the cell rule's band below the first node
  };
  for (const double rotation : kRotations) {
    for (const double yinc : {20.0, -20.0}) {
      const LatticeLayout layout = latticeAt(rotation, yinc);
      for (const Written& w : writtenAs(layout, rotation == 0 && yinc > 0)) {
        SCOPED_TRACE(std::string(w.format) + " rotated " + std::to_string(rotation) +
                     ", YINC " + std::to_string(yinc));
        TempFile file(w.bytes);
        for (const auto& p : points) {
          SCOPED_TRACE("at node steps " + std::to_string(p.i) + ", " + std::to_string(p.j));
          const Location at = mapPointOf(layout, p.i, p.j);
          const LocationColumn cell = columnAt(file.path(), at, Method::cell);
          ASSERT_TRUE(cell.cell.has_value());
          EXPECT_EQ(cell.cell->column, p.column);
          EXPECT_EQ(cell.cell->row, p.row);
          EXPECT_EQ(cell.cell->nodeIndex, p.row * 5 + p.column);
          EXPECT_EQ(cell.slices[0].value, plane(25 * p.column, 20 * p.row));
          const LocationColumn bilinear = columnAt(file.path(), at, Method::bilinear);
          if (std::isnan(p.bilinear)) {
            EXPECT_TRUE(isOutside(bilinear));
          } else {
            ASSERT_FALSE(isOutside(bilinear));
            EXPECT_NEAR(bilinear.slices[0].value, p.bilinear, 1e-9);
          }
        }
      }
    }
  }
}

// Quarter turns take exact sines and cosines: with cos 90° taken as 6e-17,
// the first column's nodes would fall a hair below u = 0, outside the nodes.
TEST(RotatedGrid, AQuarterTurnPlacesEveryNodeOnItself) {
  for (const double rotation : {90.0, 180.0, 270.0, -90.0, 450.0, -180.0}) {
    for (const double yinc : {20.0, -20.0}) {
      SCOPED_TRACE("rotated " + std::to_string(rotation) + ", YINC " + std::to_string(yinc));
      const LatticeLayout layout = latticeAt(rotation, yinc);
      TempFile file(irapBinaryOf(layout, plane));
      std::vector<Location> nodes;
      for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 5; ++i) nodes.push_back(mapPointOf(layout, i, j));
      }
      const Borehole b = readBorehole(projectOf(file.path()), nodes, Method::bilinear);
      for (std::size_t k = 0; k < nodes.size(); ++k) {
        SCOPED_TRACE("node " + std::to_string(k));
        const LocationColumn column = b.columnAt(nodes[k]);
        ASSERT_FALSE(isOutside(column));
        const auto i = static_cast<double>(k % 5), j = static_cast<double>(k / 5);
        EXPECT_EQ(column.slices[0].value, plane(25 * i, 20 * j));
        // On the node, its own weight is 1 and its value comes back exactly.
        EXPECT_TRUE(column.slices[0].corners.fx == 0 || column.slices[0].corners.fx == 1);
        EXPECT_TRUE(column.slices[0].corners.fy == 0 || column.slices[0].corners.fy == 1);
      }
    }
  }
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

TEST(RotatedGrid, APointOutsideIsRefusedInTheGridsAxes) {
  const struct {
    const char* what;
    double rotation, yinc, i, j;
    Method method;
    const char* turn;    // the message's words for the axes
    const char* inAxes;  // where the point lies in them: 25 i, 20 j
    const char* ranges;
  } cases[] = {
      {"beyond the last column", 140, 20, 4.02, 1.5, Method::cell, "rotated 140°", "(100.5, 30)",
       "-20 (excluded) … 100 (included) and -15 (excluded) … 60 (included)"},
      {"below the band of the first row", 140, 20, 2, -0.8, Method::cell, "rotated 140°",
       "(50, -16)", "-20 (excluded) … 100 (included) and -15 (excluded) … 60 (included)"},
      {"a hair before the first node, interpolated", 30, 20, -0.04, 1, Method::bilinear,
       "rotated 30°", "(-1, 20)", "0 … 100 and 0 … 60"},
      {"behind the first row of rows that run toward -Y", 0, -20, 2, -0.5, Method::bilinear,
       "rotated 0°, rows toward -Y", "(50, -10)", "0 … 100 and 0 … 60"},
      {"beyond the last row, a quarter turn the other way", -90, -20, 1, 3.1, Method::cell,
       "rotated -90°, rows toward -Y", "(25, 62)",
       "-20 (excluded) … 100 (included) and -15 (excluded) … 60 (included)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LatticeLayout layout = latticeAt(c.rotation, c.yinc);
    TempFile file(irapAsciiOf(layout, plane));
    const Location at = mapPointOf(layout, c.i, c.j);
    const Project project = projectOf(file.path());
    const Borehole b = readBorehole(project, {at}, c.method);
    const LocationColumn column = b.columnAt(at);
    ASSERT_TRUE(isOutside(column));
    const std::vector<std::string> messages = b.outsideMessages(column, project);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "the location (" + number(at.x) + ", " + number(at.y) +
                               ") lies outside the grid of " + file.path() + " (" + c.turn +
                               "): in the grid's axes it lies at " + c.inAxes +
                               ", which must lie within " + c.ranges +
                               " (slice 0 'top', listed on line 2 of rotated.prj)");
  }
}

TEST(RotatedGrid, AnUnrotatedGridKeepsTheMapsAxesAndItsMessage) {
  // ROT a whole number of turns with rows that run up: located as ever.
  for (const double rotation : {0.0, 360.0, -720.0}) {
    SCOPED_TRACE(rotation);
    const LatticeLayout layout = latticeAt(rotation, 20);
    TempFile file(irapBinaryOf(layout, plane));
    const Project project = projectOf(file.path());
    const Borehole b = readBorehole(project, {{1101, 2000}}, Method::cell);
    EXPECT_EQ(b.slices[0].lattice, (GridLattice{5, 4, 1000, 1100, 2000, 2060}));
    const LocationColumn column = b.columnAt({1101, 2000});
    EXPECT_EQ(b.outsideMessages(column, project),
              std::vector<std::string>{"the location (1101, 2000) lies outside the grid of " +
                                       file.path() +
                                       ": X must lie between 980 (excluded) and 1100 (included), "
                                       "Y between 1985 (excluded) and 2060 (included) "
                                       "(slice 0 'top', listed on line 2 of rotated.prj)"});
  }
}

}  // namespace
}  // namespace borehole

namespace borehole {
namespace {

// One plane of the map, 500 + 0.5 x + 0.25 y, written on three lattices of
// their own (IRAP binary turned 30°, IRAP classic ASCII turned 140° with
// its rows toward -Y, ZMAP+ upright): the bilinear reading of a plane is
// exact, so every slice reads the plane's value wherever all three hold the
// location.
TEST(RotatedGrid, AStackOfFormatsAndRotationsReadsOnePlaneAlike) {
  const auto mapPlane = [](Location at) { return 500 + 0.5 * at.x + 0.25 * at.y; };
  auto onLattice = [&](const LatticeLayout& layout) {
    return [&mapPlane, layout](double u, double v) {
      return mapPlane(mapPointOf(layout, u / layout.xinc, v / std::fabs(layout.yinc)));
    };
  };
  LatticeLayout turned{900, 1900, 20, 20, 12, 12, 30};
  LatticeLayout back{1100, 1850, 25, -25, 12, 12, 140};
  LatticeLayout upright{800, 1800, 30, 30, 14, 14, 0};
  TempFile a(irapBinaryOf(turned, onLattice(turned)));
  TempFile b(irapAsciiOf(back, onLattice(back)));
  TempFile c(zmapPlusOf(upright, onLattice(upright)));
  Project project;
  project.path = "mixed.prj";
  project.slices = {Slice{"turned", a.path(), {1, 2, 3}, 2},
                    Slice{"back", b.path(), {1, 2, 3}, 3},
                    Slice{"upright", c.path(), {1, 2, 3}, 4}};
  const std::vector<Location> at = {{1000, 2050}, {1050, 2000}, {1010.5, 2111.25}};
  const Borehole borehole = readBorehole(project, at, Method::bilinear);
  for (const Location& location : at) {
    SCOPED_TRACE(std::to_string(location.x) + ", " + std::to_string(location.y));
    const LocationColumn column = borehole.columnAt(location);
    ASSERT_FALSE(isOutside(column));
    // Three lattices: no slice shares another's nodes.
    EXPECT_EQ(column.slices[1].lattice, 1);
    EXPECT_EQ(column.slices[2].lattice, 2);
    for (const SliceAt& slice : column.slices) {
      // The IRAP binary values are float32.
      EXPECT_NEAR(slice.value, mapPlane(location), 1e-3);
    }
  }
}

}  // namespace
}  // namespace borehole
