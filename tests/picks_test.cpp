#include "model/wells/picks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "model/column/cell_rule.h"
#include "support/path_fixtures.h"

namespace borehole {
namespace {

const double kBlank = std::numeric_limits<double>::quiet_NaN();

// A grid's lattice and a value per node, NaN for a blank.
struct Grid {
  GridLattice lattice;
  std::vector<double> values;

  NodeValueAt valueAt() const {
    return [this](int32_t node) -> std::optional<double> {
      const double v = values[static_cast<std::size_t>(node)];
      if (std::isnan(v)) return std::nullopt;
      return v;
    };
  }
};

// 5 x 4 nodes over x 0 ... 40, y 0 ... 30, each node value(x, y).
template <typename F>
Grid gridOf(F value, GridLattice lattice = {5, 4, 0, 40, 0, 30}) {
  Grid g{lattice, {}};
  for (int i = 0; i < lattice.nrows; ++i) {
    for (int j = 0; j < lattice.ncols; ++j) {
      const double x = lattice.ncols > 1 ? lattice.xMin + j * (lattice.xMax - lattice.xMin) /
                                                              (lattice.ncols - 1)
                                         : lattice.xMin;
      const double y = lattice.nrows > 1 ? lattice.yMin + i * (lattice.yMax - lattice.yMin) /
                                                              (lattice.nrows - 1)
                                         : lattice.yMin;
      g.values.push_back(value(x, y));
    }
  }
  return g;
}

PickResult picksOf(const WellPath& well, const Grid& grid, Method method,
                   const ToLattice& toLattice = identity(),
                   ValueSense vertical = ValueSense::elevation) {
  const CellTrace trace = traceCells(well, grid.lattice, method, toLattice);
  return findPicks(well, trace, toLattice, grid.valueAt(), vertical);
}

TEST(Picks, AVerticalWellMeetsAFlatSurfaceAtItsElevation) {
  // KB at elevation 100, MD 0 there: elevation 20 lies at MD 80.
  const WellPath well = straightPath({{0, 13, 9, -100}, {300, 13, 9, 200}});
  const Grid flat = gridOf([](double, double) { return 20.0; });
  for (const Method method : {Method::cell, Method::bilinear}) {
    const PickResult r = picksOf(well, flat, method);
    ASSERT_EQ(r.picks.size(), 1u);
    EXPECT_DOUBLE_EQ(r.picks[0].md, 80);
    EXPECT_EQ(r.picks[0].passing, Passing::down);
    EXPECT_FALSE(r.picks[0].step);
    EXPECT_EQ(r.picks[0].segment, 0u);
    EXPECT_EQ(r.picks[0].cell.column, 1);
    EXPECT_EQ(r.picks[0].cell.row, 1);
    EXPECT_DOUBLE_EQ(r.picks[0].value, 20);
    EXPECT_EQ(r.top, Side::above);
    EXPECT_EQ(r.bottom, Side::below);
    EXPECT_TRUE(r.gaps.empty());
  }
}

// A dome on 9 x 9 nodes 250 apart over -1000 ... 1000: z = 1000 - (u^2 +
// v^2) / 1000 at the nodes, so along a node line bilinear runs straight
// between them.
double dome(double u, double v) { return 1000 - (u * u + v * v) / 1000; }
const GridLattice kDome{9, 9, -1000, 1000, -1000, 1000};

TEST(Picks, AVerticalWellMeetsTheSurfaceAtItsValueUnderTheHead) {
  // From elevation 1100 at MD 0 down: the pick's MD is 1100 - the value.
  struct Case {
    const char* what;
    Method method;
    Location head;
    double value;
  };
  const Case cases[] = {
      {"on a node line, halfway from 1000 to 937.5", Method::bilinear, {125, 0}, 968.75},
      {"amid four nodes: their mean", Method::bilinear, {125, 125},
       (1000 + 937.5 + 937.5 + 875) / 4},
      // Cells of 2000 / 9: column 5 (node u 250), row 4 (v 0).
      {"the cell's node", Method::cell, {125, 0}, 937.5},
      {"the cell's node, row 5 (v 250)", Method::cell, {125, 125}, 875},
  };
  const Grid grid = gridOf(dome, kDome);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WellPath well =
        straightPath({{0, c.head.x, c.head.y, -1100}, {1100, c.head.x, c.head.y, 0}});
    const PickResult r = picksOf(well, grid, c.method);
    ASSERT_EQ(r.picks.size(), 1u);
    EXPECT_NEAR(r.picks[0].md, 1100 - c.value, 1e-9);
    EXPECT_NEAR(r.picks[0].value, c.value, 1e-9);
    EXPECT_EQ(r.picks[0].passing, Passing::down);
  }
}

TEST(Picks, AHorizontalWellThroughADomeGoesDownIntoItAndUpOut) {
  // Along the node row v = 0 at elevation 800, from u -900 (MD 0) to u
  // 900: the surface rises through 800 between u -500 (750) and -250
  // (937.5), at u = -500 + 250 * 50 / 187.5, and falls through it as far on
  // the other side.
  const WellPath well = straightPath({{0, -900, 0, -800}, {1800, 900, 0, -800}});
  const PickResult r = picksOf(well, gridOf(dome, kDome), Method::bilinear);
  ASSERT_EQ(r.picks.size(), 2u);
  const double u = -500 + 250 * 50 / 187.5;
  EXPECT_NEAR(r.picks[0].md, u + 900, 1e-9);
  EXPECT_EQ(r.picks[0].passing, Passing::down);
  EXPECT_NEAR(r.picks[1].md, -u + 900, 1e-9);
  EXPECT_EQ(r.picks[1].passing, Passing::up);
  EXPECT_NEAR(r.picks[1].value, 800, 1e-9);
}

TEST(Picks, ABuildFromVerticalMeetsAFlatSurfaceWhereItsTvdReachesIt) {
  // One arc from vertical at MD 0 to 60 degrees at MD 600: radius R = 600
  // / (pi / 3), TVD R sin(MD / R) below the datum at elevation 50. A flat
  // surface at elevation -250 (TVD 300) is met at MD R asin(300 / R).
  const double r = 600 / (std::acos(-1.0) / 3);
  const WellPath well = surveyPath(0, 0, 50, {{0, 0, 0}, {600, 60, 30}});
  const GridLattice wide{3, 3, -1000, 1000, -1000, 1000};
  const Grid flat = gridOf([](double, double) { return -250.0; }, wide);
  for (const Method method : {Method::cell, Method::bilinear}) {
    const PickResult p = picksOf(well, flat, method);
    ASSERT_EQ(p.picks.size(), 1u);
    EXPECT_NEAR(p.picks[0].md, r * std::asin(300 / r), 1e-6);
    EXPECT_EQ(p.picks[0].passing, Passing::down);
  }
}

TEST(Picks, TheValuesVerticalSenseDecidesWhichSideIsAbove) {
  // A path at TVDSS 0 over values falling from 20 at x 0 to -20 at x 40 (a
  // plane along x), met at x 20 either way. As elevations the surface
  // falls below the path: up. As depths it rises above it: down.
  struct Case {
    ValueSense vertical;
    Passing passing;
    Side top;
  };
  const Case cases[] = {
      {ValueSense::elevation, Passing::up, Side::below},
      {ValueSense::depth, Passing::down, Side::above},
  };
  const Grid grid = gridOf([](double x, double) { return 20 - x; });
  const WellPath well = straightPath({{0, 5, 5, 0}, {30, 35, 5, 0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vertical == ValueSense::depth ? "depth" : "elevation");
    const PickResult r = picksOf(well, grid, Method::bilinear, identity(), c.vertical);
    ASSERT_EQ(r.picks.size(), 1u);
    EXPECT_DOUBLE_EQ(r.picks[0].md, 15);
    EXPECT_EQ(r.picks[0].passing, c.passing);
    EXPECT_EQ(r.top, c.top);
  }
}

TEST(Picks, DepthGridsAreComparedWithTvdss) {
  const WellPath well = straightPath({{0, 13, 9, -100}, {300, 13, 9, 200}});
  const Grid depths = gridOf([](double, double) { return 150.0; });
  const PickResult r = picksOf(well, depths, Method::cell, identity(), ValueSense::depth);
  ASSERT_EQ(r.picks.size(), 1u);
  EXPECT_DOUBLE_EQ(r.picks[0].md, 250);
  EXPECT_EQ(r.picks[0].passing, Passing::down);
  EXPECT_DOUBLE_EQ(r.picks[0].value, 150);
}

// Regression: told from its nodes' shallowest depth, a span that the path
// crosses was taken for one it lies wholly below, and its pick moved to
// the next span's edge.
TEST(Picks, ADepthSpanIsClearOfThePathOnlyBeyondAllItsNodes) {
  // Depths 100 + 5 x (a plane, which bilinear holds exactly), the path
  // level at TVDSS 160 along y 5: below the surface where it is shallower
  // than 160 (x < 12), above it beyond. Over the node span x 10 ... 20
  // (depths 150 ... 200) the path lies deeper than the shallowest node and
  // shallower than the deepest: neither clear below nor clear above. By the
  // cell rule (cells 8 wide) the surface steps from 150 to 200 at x 16.
  const Grid grid = gridOf([](double x, double) { return 100 + 5 * x; });
  struct Case {
    const char* what;
    Method method;
    double fromX, toX;  // MD runs from 0 at fromX, one per unit of x
    double md;
    Passing passing;
    bool step;
    double value;
  };
  const Case cases[] = {
      {"east: from below to above", Method::bilinear, 2, 38, 10, Passing::up, false, 160},
      {"west: from above to below", Method::bilinear, 38, 2, 26, Passing::down, false, 160},
      {"east, by cells", Method::cell, 2, 38, 14, Passing::up, true, 200},
      {"west, by cells", Method::cell, 38, 2, 22, Passing::down, true, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double length = std::fabs(c.toX - c.fromX);
    const WellPath well = straightPath({{0, c.fromX, 5, 160}, {length, c.toX, 5, 160}});
    const PickResult r = picksOf(well, grid, c.method, identity(), ValueSense::depth);
    ASSERT_EQ(r.picks.size(), 1u);
    EXPECT_NEAR(r.picks[0].md, c.md, 1e-9);
    EXPECT_EQ(r.picks[0].passing, c.passing);
    EXPECT_EQ(r.picks[0].step, c.step);
    EXPECT_NEAR(r.picks[0].value, c.value, 1e-9);
    EXPECT_EQ(r.top, c.passing == Passing::up ? Side::below : Side::above);
    EXPECT_EQ(r.bottom, c.passing == Passing::up ? Side::above : Side::below);
  }
}

TEST(Picks, AnInclinedLineMeetsATiltedPlaneWhereBothAgree) {
  // Bilinear holds a plane exactly: z = 10 + 0.5 x - 0.25 y. The path runs
  // from (2, 3) at elevation 40 to (38, 27) at elevation -20.
  auto plane = [](double x, double y) { return 10 + 0.5 * x - 0.25 * y; };
  const Grid grid = gridOf(plane);
  const WellPath well = straightPath({{0, 2, 3, -40}, {100, 38, 27, 20}});
  const PickResult r = picksOf(well, grid, Method::bilinear);
  ASSERT_EQ(r.picks.size(), 1u);
  const PathPoint p = well.at(r.picks[0].md);
  EXPECT_NEAR(p.elevation(), plane(p.x, p.y), 1e-9);
  // Along the path, elevation - plane = 40 - 60 t - (10 + 1 + 18 t - 0.75 -
  // 6 t) = 29.75 - 72 t: t = 29.75 / 72.
  EXPECT_NEAR(r.picks[0].md, 100 * 29.75 / 72, 1e-9);
  EXPECT_NEAR(r.picks[0].value, p.elevation(), 1e-9);
}

TEST(Picks, TheCellRuleStepsAcrossAFlatPathAtACellEdge) {
  // A horizontal path at elevation 0, below the first columns' 10 and
  // above the last columns' -10: the surface steps down across it at the
  // cell edge x 16 (cells 8 wide).
  const Grid grid = gridOf([](double x, double) { return x < 15 ? 10.0 : -10.0; });
  const WellPath well = straightPath({{0, 2, 5, 0}, {30, 32, 5, 0}});
  const PickResult r = picksOf(well, grid, Method::cell);
  ASSERT_EQ(r.picks.size(), 1u);
  EXPECT_TRUE(r.picks[0].step);
  EXPECT_EQ(r.picks[0].passing, Passing::up);
  EXPECT_DOUBLE_EQ(r.picks[0].md, 14);
  EXPECT_EQ(r.picks[0].cell.column, 2);
  EXPECT_DOUBLE_EQ(r.picks[0].value, -10);
  EXPECT_DOUBLE_EQ(r.picks[0].valueBefore, 10);
  EXPECT_EQ(r.top, Side::below);
  EXPECT_EQ(r.bottom, Side::above);
  // Bilinear: the path meets the slope between the nodes at x 10 and 20,
  // midway.
  const PickResult b = picksOf(well, grid, Method::bilinear);
  ASSERT_EQ(b.picks.size(), 1u);
  EXPECT_FALSE(b.picks[0].step);
  EXPECT_DOUBLE_EQ(b.picks[0].md, 13);
}

TEST(Picks, ATouchAtACellEdgeBeforeALowerCellIsNoPick) {
  // Down from elevation 10 to touch the column-1 cell's 0 at its edge x 16
  // (MD 10), then level at 0 over the next cells' -10, clear above them:
  // the touch must end there, though no sample of those cells is needed.
  const Grid grid = gridOf([](double x, double) { return x < 15 ? 0.0 : -10.0; });
  const WellPath well = straightPath({{0, 6, 5, -10}, {10, 16, 5, 0}, {20, 26, 5, 0}});
  const PickResult r = picksOf(well, grid, Method::cell);
  EXPECT_TRUE(r.picks.empty());
  EXPECT_EQ(r.top, Side::above);
  EXPECT_EQ(r.bottom, Side::above);
  EXPECT_FALSE(r.everBelow);
}

TEST(Picks, AStraightPathMeetsASaddleTwiceInOneCell) {
  // Corners of the cell x 10 ... 20, y 10 ... 20: 1 at (10, 10) and (20,
  // 20), -1 at the others, so that on it z = (1 - 2u)(1 - 2v), and along
  // its diagonal z = (1 - 2f)^2. The path along that diagonal at elevation
  // 0.5 lies below the surface near the corners and above it across the
  // middle.
  const Grid grid = gridOf([](double x, double y) {
    return std::fmod(x / 10 + y / 10, 2) == 0 ? 1.0 : -1.0;
  });
  const WellPath well = straightPath({{0, 11, 11, -0.5}, {100, 19, 19, -0.5}});
  const PickResult r = picksOf(well, grid, Method::bilinear);
  ASSERT_EQ(r.picks.size(), 2u);
  EXPECT_EQ(r.picks[0].passing, Passing::up);
  EXPECT_EQ(r.picks[1].passing, Passing::down);
  for (const Pick& p : r.picks) {
    const double f = (well.at(p.md).x - 10) / 10;
    EXPECT_NEAR((1 - 2 * f) * (1 - 2 * f), 0.5, 1e-9) << p.md;
  }
}

TEST(Picks, ABlankOrTheGridsEdgeLeavesAGapWhoseCrossingIsNoPick) {
  // Elevation falls from 30 to -30 along x; the surface is 0, blank at the
  // node (2, 1) at x 20, y 10, whose four cells the path crosses.
  Grid grid = gridOf([](double, double) { return 0.0; });
  grid.values[static_cast<std::size_t>(grid.lattice.nodeIndex(2, 1))] = kBlank;
  const WellPath well = straightPath({{0, 5, 10, -30}, {60, 35, 10, 30}});
  const PickResult cell = picksOf(well, grid, Method::cell);
  EXPECT_TRUE(cell.picks.empty());
  ASSERT_EQ(cell.gaps.size(), 1u);
  EXPECT_TRUE(cell.gaps[0].blank);
  EXPECT_FALSE(cell.gaps[0].offGrid);
  EXPECT_DOUBLE_EQ(cell.gaps[0].fromMd, 22);  // the cell edge x 16
  EXPECT_DOUBLE_EQ(cell.gaps[0].toMd, 38);    // x 24
  EXPECT_EQ(cell.gaps[0].before, Side::above);
  EXPECT_EQ(cell.gaps[0].after, Side::below);
  // Bilinear: blanked over both cells that share the node, x 10 ... 30.
  const PickResult bilinear = picksOf(well, grid, Method::bilinear);
  EXPECT_TRUE(bilinear.picks.empty());
  ASSERT_EQ(bilinear.gaps.size(), 1u);
  EXPECT_DOUBLE_EQ(bilinear.gaps[0].fromMd, 10);
  EXPECT_DOUBLE_EQ(bilinear.gaps[0].toMd, 50);

  // From off the grid (x below -8) down through the surface on it.
  const WellPath from = straightPath({{0, -20, 10, -30}, {40, 20, 10, 10}});
  const PickResult r = picksOf(from, gridOf([](double, double) { return 0.0; }), Method::cell);
  EXPECT_EQ(r.top, Side::unknown);
  ASSERT_EQ(r.gaps.size(), 1u);
  EXPECT_TRUE(r.gaps[0].offGrid);
  EXPECT_EQ(r.gaps[0].before, Side::unknown);
  EXPECT_EQ(r.gaps[0].after, Side::above);
  ASSERT_EQ(r.picks.size(), 1u);
  EXPECT_DOUBLE_EQ(r.picks[0].md, 30);
}

TEST(Picks, TouchesRunsAndEndsOnTheSurface) {
  const Grid flat = gridOf([](double, double) { return -10.0; });
  // Down to the surface at a station and back up: a touch, no pick.
  const WellPath vee = straightPath({{0, 5, 5, 0}, {10, 10, 5, 10}, {20, 15, 5, 0}});
  EXPECT_TRUE(picksOf(vee, flat, Method::cell).picks.empty());
  // Down to it and on below: one pick, at the station.
  const WellPath through = straightPath({{0, 5, 5, 0}, {10, 10, 5, 10}, {20, 15, 5, 20}});
  ASSERT_EQ(picksOf(through, flat, Method::cell).picks.size(), 1u);
  EXPECT_EQ(picksOf(through, flat, Method::cell).picks[0].md, 10);
  // Along it from MD 10 to 20, then below: one pick where it reaches it.
  const WellPath along =
      straightPath({{0, 5, 5, 0}, {10, 10, 5, 10}, {20, 15, 5, 10}, {30, 20, 5, 20}});
  const PickResult run = picksOf(along, flat, Method::cell);
  ASSERT_EQ(run.picks.size(), 1u);
  EXPECT_EQ(run.picks[0].md, 10);
  EXPECT_EQ(run.picks[0].passing, Passing::down);
  // Beginning on it and going up; ending on it from below.
  const WellPath up = straightPath({{0, 5, 5, 10}, {10, 10, 5, -10}});
  const PickResult begins = picksOf(up, flat, Method::cell);
  ASSERT_EQ(begins.picks.size(), 1u);
  EXPECT_EQ(begins.picks[0].md, 0);
  EXPECT_EQ(begins.picks[0].passing, Passing::up);
  EXPECT_EQ(begins.top, Side::on);
  // Crossing just where a bilinear span ends, on the node line x 20: one
  // pick, not one per span.
  const Grid slope = gridOf([](double x, double) { return 20 - x; });
  const WellPath level = straightPath({{0, 5, 5, 0}, {30, 35, 5, 0}});
  const PickResult onLine = picksOf(level, slope, Method::bilinear);
  ASSERT_EQ(onLine.picks.size(), 1u);
  EXPECT_EQ(onLine.picks[0].md, 15);
  const WellPath ends = straightPath({{0, 5, 5, 30}, {10, 10, 5, 10}});
  const PickResult ended = picksOf(ends, flat, Method::cell);
  ASSERT_EQ(ended.picks.size(), 1u);
  EXPECT_EQ(ended.picks[0].md, 10);
  EXPECT_EQ(ended.picks[0].passing, Passing::up);
  EXPECT_EQ(ended.bottom, Side::on);
}

TEST(Picks, AnArcThatDipsAndRisesMeetsAFlatSurfaceTwice) {
  // Vertical to MD 100, built to 100 degrees by MD 400 (lowest where it is
  // horizontal), held, then dropping back: the path dips below elevation
  // -220 and rises above it again.
  const WellPath well = surveyPath(5, 5, 0, {{0, 0, 0}, {100, 0, 90}, {400, 100, 90}});
  double lowest = 0;
  for (int i = 0; i <= 30000; ++i) {
    lowest = std::fmin(lowest, well.at(400.0 * i / 30000).elevation());
  }
  const double level = lowest + 0.5;
  const GridLattice wide{3, 3, -1000, 1000, -1000, 1000};
  const Grid flat = gridOf([&](double, double) { return level; }, wide);
  for (const Method method : {Method::cell, Method::bilinear}) {
    const PickResult r = picksOf(well, flat, method);
    ASSERT_EQ(r.picks.size(), 2u);
    EXPECT_EQ(r.picks[0].passing, Passing::down);
    EXPECT_EQ(r.picks[1].passing, Passing::up);
    for (const Pick& p : r.picks) EXPECT_NEAR(well.at(p.md).elevation(), level, 1e-9);
  }
}

TEST(Picks, ARotatedGridIsReadInItsOwnAxes) {
  // The grid's axes turned 30 degrees: its plane z = 0.5 x' is read where
  // the path's points lie in those axes.
  const ToLattice turned = rotatedGrid(30, {20, 15});
  auto plane = [](double x, double) { return 0.5 * x; };
  const Grid grid = gridOf(plane);
  const WellPath well = straightPath({{0, 10, 10, -30}, {50, 25, 20, 10}});
  const PickResult r = picksOf(well, grid, Method::bilinear, turned);
  ASSERT_EQ(r.picks.size(), 1u);
  const PathPoint p = well.at(r.picks[0].md);
  EXPECT_NEAR(p.elevation(), plane(turned({p.x, p.y}).x, 0), 1e-9);
}

// The surface the rules give at a location: the cell's value, or the
// interpolation of the four nodes around it; none off the grid or blank.
std::optional<double> surfaceByTheRules(Location at, const Grid& grid, Method method) {
  const auto cell = findCell(at, grid.lattice);
  if (!cell) return std::nullopt;
  if (method == Method::cell) return grid.values[static_cast<std::size_t>(cell->nodeIndex)];
  if (!withinNodes(at, grid.lattice)) return std::nullopt;
  const Corners c = findCorners(at, grid.lattice);
  std::array<double, 4> v{};
  for (std::size_t k = 0; k < 4; ++k) v[k] = grid.values[static_cast<std::size_t>(c.nodes[k])];
  return bilinear(v, c.fx, c.fy);
}

TEST(Picks, EveryChangeOfSideOnRandomPathsAndGridsIsPicked) {
  // Sampled finely, the path's side of the surface by the rules changes
  // between two samples just where one pick lies between them.
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> unit(0, 1);
  int picked = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    GridLattice lattice{2 + static_cast<int>(unit(rng) * 9),
                        2 + static_cast<int>(unit(rng) * 9), -300, 300, -300, 300};
    if (round % 4 == 1) {
      // A raster whose pixel centres are those nodes.
      lattice.registration = Registration::pixel;
      lattice.pixelWidth = 600.0 / (lattice.ncols - 1);
      lattice.pixelHeight = 600.0 / (lattice.nrows - 1);
    }
    const Grid grid = gridOf([&](double, double) { return -60 + 40 * unit(rng); }, lattice);
    const ToLattice toLattice = round % 2 ? rotatedGrid(360 * unit(rng), {0, 0}) : identity();
    WellPath well;
    if (round % 3 == 0) {
      std::vector<StationAt> stations{{0, 0, 0, -20}};
      for (int k = 1; k < 5; ++k) {
        stations.push_back({stations.back().md + 60, 140 * unit(rng) - 70,
                            140 * unit(rng) - 70, 80 * unit(rng)});
      }
      well = straightPath(stations);
    } else {
      std::vector<SurveyAt> survey{{0, 0, 0}};
      for (int k = 1; k < 5; ++k) {
        survey.push_back({survey.back().md + 20 + 40 * unit(rng), 60 + 60 * unit(rng),
                          359 * unit(rng)});
      }
      well = surveyPath(-30 + 60 * unit(rng), -30 + 60 * unit(rng), 20, survey);
    }
    for (const Method method : {Method::cell, Method::bilinear}) {
      const PickResult r = picksOf(well, grid, method, toLattice);
      const int samples = 40000;
      int last = 0;
      double lastMd = 0;
      std::size_t next = 0;
      for (int i = 0; i <= samples; ++i) {
        const double md = well.topMd() + (well.bottomMd() - well.topMd()) * i / samples;
        const PathPoint p = well.at(md);
        const auto z = surfaceByTheRules(toLattice({p.x, p.y}), grid, method);
        ASSERT_TRUE(z.has_value());
        const double above = p.elevation() - *z;
        const int side = above > 0 ? 1 : above < 0 ? -1 : 0;
        if (side == 0) continue;
        if (last != 0 && side != last) {
          ASSERT_LT(next, r.picks.size()) << "a change of side by MD " << md;
          EXPECT_GE(r.picks[next].md, lastMd - 1e-9);
          EXPECT_LE(r.picks[next].md, md + 1e-9);
          EXPECT_EQ(r.picks[next].passing, side < 0 ? Passing::down : Passing::up);
          ++next;
          ++picked;
        }
        last = side;
        lastMd = md;
      }
      EXPECT_EQ(next, r.picks.size());
    }
  }
  EXPECT_GT(picked, 100);
}

TEST(Picks, APathWithoutAPickSaysWhy) {
  // The 5 x 4 grid at 0 (x 0 ... 40, cells 8 wide, node lines 10 apart),
  // the node (2, 1) blank: by the cell rule its cell covers x 16 ... 24
  // along y = 10. Paths along y = 10, most with MD = x + 20.
  Grid grid = gridOf([](double, double) { return 0.0; });
  grid.values[static_cast<std::size_t>(grid.lattice.nodeIndex(2, 1))] = kBlank;
  struct Case {
    const char* what;
    std::vector<StationAt> stations;
    NoPickReason reason;
    double fromMd, toMd;
  };
  const Case cases[] = {
      {"above throughout", {{0, -20, 10, -5}, {32, 12, 10, -5}}, NoPickReason::above, 0, 0},
      {"below throughout, leaving the grid", {{0, -20, 10, 5}, {80, 60, 10, 5}},
       NoPickReason::below, 0, 0},
      {"never over the grid", {{0, -20, 50, 5}, {80, 60, 50, -5}}, NoPickReason::outside, 0, 0},
      {"from above to below over the blank", {{36, 16, 10, -4}, {44, 24, 10, 4}},
       NoPickReason::blank, 36, 44},
      {"from above into the blank, where it ends", {{30, 10, 10, -4}, {40, 20, 10, -4}},
       NoPickReason::blank, 36, 40},
      {"above on both sides of the blank", {{30, 10, 10, -4}, {50, 30, 10, -4}},
       NoPickReason::above, 0, 0},
      // Off the cell rule's band below x -8 from MD 4 to 16.
      {"from below to above off the grid",
       {{0, -4, 10, 4}, {10, -14, 10, 0}, {20, -4, 10, -4}}, NoPickReason::outside, 4, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PickResult r = picksOf(straightPath(c.stations), grid, Method::cell);
    const auto why = whyNoPick(r);
    ASSERT_TRUE(why.has_value());
    EXPECT_EQ(why->reason, c.reason);
    EXPECT_DOUBLE_EQ(why->fromMd, c.fromMd);
    EXPECT_DOUBLE_EQ(why->toMd, c.toMd);
  }
  const WellPath crossing = straightPath({{0, 5, 5, -10}, {20, 5, 5, 10}});
  EXPECT_FALSE(whyNoPick(picksOf(crossing, grid, Method::cell)).has_value());
}

TEST(Picks, NodeValuesReadTheValuesOfTheNodesRead) {
  const std::vector<int32_t> nodes{2, 5, 9};
  const std::vector<double> values{1.5, 99, -3};
  const std::vector<uint8_t> blank{0, 1, 0};
  const NodeValueAt at = nodeValues(nodes, values, blank);
  EXPECT_EQ(at(2), 1.5);
  EXPECT_EQ(at(5), std::nullopt);
  EXPECT_EQ(at(9), -3);
  EXPECT_EQ(at(4), std::nullopt);
}

TEST(Picks, SpanEntriesPlaceEachSpansNodesAmongThoseRead) {
  // Read: nodes 0, 2, 4, ... 1998; entry i holds node 2 i.
  std::vector<int32_t> nodes;
  for (int32_t n = 0; n < 2000; n += 2) nodes.push_back(n);
  struct Case {
    bool onGrid;
    std::array<int32_t, 4> nodes, entries;
  };
  const Case cases[] = {
      {true, {4, 6, 40, 42}, {2, 3, 20, 21}},
      {false, {4, 6, 40, 42}, {-1, -1, -1, -1}},  // off the grid: none read
      {true, {1998, 2, 1000, 1002}, {999, 1, 500, 501}},  // far up and down
      {true, {8, 8, 8, 8}, {4, 4, 4, 4}},                 // the cell rule's one node
      {true, {0, 1, 1997, 1999}, {0, -1, -1, -1}},        // nodes not read
      {true, {6, 4, 2, 0}, {3, 2, 1, 0}},
      {true, {0, 2, 40, 42}, {0, 1, 20, 21}},  // the last node found, again
  };
  CellTrace trace;
  for (const Case& c : cases) {
    TracedSpan span;
    span.onGrid = c.onGrid;
    span.nodes = c.nodes;
    trace.spans.push_back(span);
  }
  const SpanEntries entries = spanEntries(trace, nodes);
  ASSERT_EQ(entries.size(), std::size(cases));
  for (std::size_t k = 0; k < entries.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(entries[k], cases[k].entries);
  }
  EXPECT_EQ(spanEntries(trace, {})[0], (std::array<int32_t, 4>{-1, -1, -1, -1}));
}

TEST(Picks, PicksThroughEntriesReadTheValuesAndBlanksOfTheNodesRead) {
  // KB at elevation 100, MD 0 there, at (13, 9): the cell rule reads node
  // 6 (column 1, row 1), bilinear nodes 1, 2, 6 and 7. A flat 20 lies at
  // MD 80 as elevations, at MD 120 as depths.
  const WellPath well = straightPath({{0, 13, 9, -100}, {300, 13, 9, 200}});
  const GridLattice lattice{5, 4, 0, 40, 0, 30};
  struct Case {
    Method method;
    ValueSense sense;
    std::vector<int32_t> nodes;
    std::vector<uint8_t> blank;
    double md;  // 0: no pick, over a blank
  };
  const Case cases[] = {
      {Method::cell, ValueSense::elevation, {6}, {0}, 80},
      {Method::cell, ValueSense::depth, {6}, {0}, 120},
      {Method::cell, ValueSense::elevation, {6}, {1}, 0},
      {Method::cell, ValueSense::elevation, {5, 7}, {0, 0}, 0},  // 6 not read
      {Method::bilinear, ValueSense::elevation, {1, 2, 6, 7}, {0, 0, 0, 0}, 80},
      {Method::bilinear, ValueSense::depth, {1, 2, 6, 7}, {0, 0, 0, 0}, 120},
      {Method::bilinear, ValueSense::elevation, {1, 2, 6, 7}, {0, 0, 1, 0}, 0},
      {Method::bilinear, ValueSense::elevation, {1, 2, 7}, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(&c - cases));
    const CellTrace trace = traceCells(well, lattice, c.method, identity());
    const std::vector<double> values(c.nodes.size(), 20.0);
    const PickResult r = findPicks(well, trace, identity(), spanEntries(trace, c.nodes), values,
                                   c.blank, c.sense);
    if (c.md == 0) {
      EXPECT_TRUE(r.picks.empty());
      const auto why = whyNoPick(r);
      ASSERT_TRUE(why.has_value());
      EXPECT_EQ(why->reason, NoPickReason::blank);
      continue;
    }
    ASSERT_EQ(r.picks.size(), 1u);
    EXPECT_DOUBLE_EQ(r.picks[0].md, c.md);
    EXPECT_EQ(r.picks[0].passing, Passing::down);
    EXPECT_DOUBLE_EQ(r.picks[0].value, 20);
  }
}

}  // namespace
}  // namespace borehole
