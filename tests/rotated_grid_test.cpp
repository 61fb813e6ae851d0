// Grids on axes of their own: IRAP grids rotated by ROT or whose rows run
// toward -Y, read by both IRAP readers and placed by the cell rule and the
// bilinear reading at map points whose values are known by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "model/column/column.h"
#include "model/wells/trace_cells.h"
#include "support/lattice_writer.h"
#include "support/path_fixtures.h"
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

bool holdsInFloat(const LatticeLayout& l) {
  for (const double v : {l.xori, l.yori, l.xinc, l.yinc, l.rotation}) {
    if (static_cast<double>(static_cast<float>(v)) != v) return false;
  }
  return true;
}

// A node placed on the map by the README's own formula, in double
// arithmetic as it is written there, as another program would place it:
// XORI + i·XINC·cos ROT − j·YINC·sin ROT, YORI + i·XINC·sin ROT +
// j·YINC·cos ROT, ROT taken to radians as ROT·π/180 (the reader turns ROT
// into 0 ... 360 first, so that its radians, and its sines, may differ in
// the last bit).
Location byTheReadme(const LatticeLayout& l, double i, double j) {
  const double radians = l.rotation * 3.14159265358979323846 / 180;
  return {l.xori + i * l.xinc * std::cos(radians) - j * l.yinc * std::sin(radians),
          l.yori + i * l.xinc * std::sin(radians) + j * l.yinc * std::cos(radians)};
}

// Every node of layout's lattice, written as w, placed by the README's
// formula reads as that node by both methods, its value exact; a point a
// millionth of a spacing beyond an edge stays outside.
void expectEveryNodeOnItself(const LatticeLayout& layout, const Written& w) {
  constexpr double kHair = 1e-6;  // of a node spacing
  TempFile file(w.bytes);
  const Project project = projectOf(file.path());
  std::vector<Location> all;
  for (int j = 0; j < layout.ny; ++j) {
    for (int i = 0; i < layout.nx; ++i) all.push_back(byTheReadme(layout, i, j));
  }
  const std::size_t nodeCount = all.size();
  // A hair beyond each side, from the middle of that side, and the corner.
  const double iMid = (layout.nx - 1) / 2.0, jMid = (layout.ny - 1) / 2.0;
  const double iLast = layout.nx - 1, jLast = layout.ny - 1;
  const std::vector<Location> beyondTheFarSides = {
      byTheReadme(layout, iLast + kHair, jMid), byTheReadme(layout, iMid, jLast + kHair),
      byTheReadme(layout, iLast + kHair, jLast + kHair)};
  const std::vector<Location> beforeTheFirstNodes = {byTheReadme(layout, -kHair, jMid),
                                                     byTheReadme(layout, iMid, -kHair)};
  all.insert(all.end(), beyondTheFarSides.begin(), beyondTheFarSides.end());
  all.insert(all.end(), beforeTheFirstNodes.begin(), beforeTheFirstNodes.end());
  const Borehole cell = readBorehole(project, all, Method::cell);
  const Borehole bilinear = readBorehole(project, all, Method::bilinear);
  for (std::size_t k = 0; k < nodeCount; ++k) {
    const int column = static_cast<int>(k) % layout.nx, row = static_cast<int>(k) / layout.nx;
    SCOPED_TRACE("node (" + std::to_string(column) + ", " + std::to_string(row) + ") at (" +
                 number(all[k].x) + ", " + number(all[k].y) + ")");
    const LocationColumn byCell = cell.columnAt(all[k]);
    ASSERT_TRUE(byCell.cell.has_value()) << cell.outsideMessages(byCell, project)[0];
    EXPECT_EQ(byCell.cell->column, column);
    EXPECT_EQ(byCell.cell->row, row);
    const LocationColumn byBilinear = bilinear.columnAt(all[k]);
    ASSERT_FALSE(isOutside(byBilinear)) << bilinear.outsideMessages(byBilinear, project)[0];
    EXPECT_EQ(byBilinear.cell->column, column);
    EXPECT_EQ(byBilinear.cell->row, row);
    // On the node lines, the node's own weight is 1: its value comes back.
    const Corners& corners = byBilinear.slices[0].corners;
    EXPECT_TRUE(corners.fx == 0 || corners.fx == 1) << corners.fx;
    EXPECT_TRUE(corners.fy == 0 || corners.fy == 1) << corners.fy;
    EXPECT_EQ(byBilinear.slices[0].value, byCell.slices[0].value);
  }
  for (const Location& at : beyondTheFarSides) {
    EXPECT_TRUE(isOutside(cell.columnAt(at))) << number(at.x) << ", " << number(at.y);
    EXPECT_TRUE(isOutside(bilinear.columnAt(at))) << number(at.x) << ", " << number(at.y);
  }
  // The cell rule's band holds a hair before the first column and row.
  for (const Location& at : beforeTheFirstNodes) {
    EXPECT_FALSE(isOutside(cell.columnAt(at))) << number(at.x) << ", " << number(at.y);
    EXPECT_TRUE(isOutside(bilinear.columnAt(at))) << number(at.x) << ", " << number(at.y);
  }
}

// Every node of small lattices, placed by the README's formula, reads as
// that node by both methods: the rotation's rounding leaves nodes a few
// ulps off their lines (node (3, 2) of the 4 x 3 below, rotated 30° and at
// (1000, 2000), at u 30.00000000000017, v 40.00000000000008 in the grid's
// axes), and beyond the last column or row exact comparisons refused them.
TEST(RotatedGrid, EveryNodeTheReadmesFormulaPlacesReadsAsThatNode) {
  const LatticeLayout lattices[] = {
      // The red team's 4 x 3, 10 by 20, and ones with rows toward -Y, with
      // spacings no binary fraction holds, and far from the map's origin.
      {1000, 2000, 10, 20, 4, 3, 0},
      {-350.25, 780, 25, -20, 5, 4, 0},
      {12.5, -40.75, 0.3, 0.7, 3, 6, 0},
      {452317.5, 6781234, 12.5, -12.5, 6, 5, 0},
      {452317.5, 6781234.25, 12.5, -12.5, 6, 5, 0},
  };
  // 2^-20°: a rotation of a hair.
  const double rotations[] = {30,  45,   140,   200.5, -73,  333.25,      -359.5,
                              90, -270, 9.5367431640625e-07, 333.3, 1e-9, 17.123456789};
  for (LatticeLayout layout : lattices) {
    for (const double rotation : rotations) {
      layout.rotation = rotation;
      // IRAP binary holds its header as float32: the formula takes the
      // file's numbers, so it is written only where the layout's fit.
      std::vector<Written> files = {{"IRAP classic ASCII", irapAsciiOf(layout, plane)}};
      if (holdsInFloat(layout)) files.push_back({"IRAP binary", irapBinaryOf(layout, plane)});
      for (const Written& w : files) {
        SCOPED_TRACE(std::string(w.format) + ", origin " + number(layout.xori) + ", " +
                     number(layout.yori) + ", " + std::to_string(layout.nx) + " x " +
                     std::to_string(layout.ny) + " rotated " + number(rotation) + ", XINC " +
                     number(layout.xinc) + ", YINC " + number(layout.yinc));
        expectEveryNodeOnItself(layout, w);
      }
    }
  }
}

// A vertical well at a far node of a rotated grid lies on the grid, by both
// methods, as the column there does.
TEST(RotatedGrid, AVerticalWellAtAFarNodeLiesOnTheGrid) {
  const LatticeLayout layout{1000, 2000, 10, 20, 4, 3, 30};
  TempFile file(irapBinaryOf(layout, plane));
  const GridLattice lattice =
      readBorehole(projectOf(file.path()), {{1000, 2000}}).slices[0].lattice;
  for (const auto& [i, j] : {std::pair{3, 0}, std::pair{0, 2}, std::pair{3, 2}}) {
    SCOPED_TRACE("node (" + std::to_string(i) + ", " + std::to_string(j) + ")");
    const Location at = byTheReadme(layout, i, j);
    const WellPath well = straightPath({{0, at.x, at.y, -50}, {100, at.x, at.y, 50}});
    for (const Method method : {Method::cell, Method::bilinear}) {
      const CellTrace trace = traceCells(well, lattice, method, toLatticeOf(lattice));
      ASSERT_EQ(trace.spans.size(), 1u);
      EXPECT_TRUE(trace.spans[0].onGrid);
      EXPECT_EQ(trace.spans[0].cell.column, i);
      EXPECT_EQ(trace.spans[0].cell.row, j);
    }
  }
}

// The tolerance is a few ulps of the grid's scale, never a share of a cell:
// a coordinate within it of an edge lies on the edge, one a millionth of a
// spacing off does not; a grid without axes of its own, or a raster, takes
// coordinates as they are.
TEST(RotatedGrid, OnlyRoundingIsTakenOntoTheEdge) {
  GridLattice lattice{4, 3, 0, 30, 0, 40};
  EXPECT_EQ(axesTolerance(lattice), 0);
  EXPECT_EQ(onEdges({30.000000000000004, 40}, lattice).x, 30.000000000000004);
  lattice.axes = rotatedAxes(1000, 2000, 30, false);
  const double tolerance = axesTolerance(lattice);
  EXPECT_EQ(tolerance, 16 * 2.220446049250313e-16 * (2000 + 30 + 40));
  EXPECT_EQ(onEdges({30.000000000000004, -1.7763568394002505e-15}, lattice).x, 30);
  EXPECT_EQ(onEdges({30.000000000000004, -1.7763568394002505e-15}, lattice).y, 0);
  EXPECT_EQ(onEdges({30 + 1e-5, 40 - 2e-5}, lattice).x, 30 + 1e-5);
  EXPECT_EQ(onEdges({30 + 1e-5, 40 - 2e-5}, lattice).y, 40 - 2e-5);
  // Far from the map's origin, a coarse grid: still below a micrometre.
  lattice.axes = rotatedAxes(452317.5, 6781234.25, -73, true);
  EXPECT_LT(axesTolerance(lattice), 1e-6);
  // Never more than 1/1024 of a node spacing.
  lattice.axes = rotatedAxes(1e15, 1e15, 30, false);
  EXPECT_EQ(axesTolerance(lattice), 10.0 / 1024);
  lattice.registration = Registration::pixel;
  lattice.pixelWidth = lattice.pixelHeight = 10;
  EXPECT_EQ(axesTolerance(lattice), 0);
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
