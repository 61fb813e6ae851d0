#include "model/wells/trace_cells.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "model/column/cell_rule.h"
#include "support/path_fixtures.h"

namespace borehole {
namespace {

// 5 x 4 nodes over x 0 ... 40, y 0 ... 30: node cells 8 x 7.5, node lines
// every 10.
const GridLattice kNodes{5, 4, 0, 40, 0, 30};
// 5 x 4 pixels of 10 x 10 centred on the same nodes.
const GridLattice kPixels{5, 4, 0, 40, 0, 30, Registration::pixel, 10, 10};

// The reading the rules give at a point, by the cell rule or bilinear.
struct Expected {
  bool onGrid = false;
  std::array<int32_t, 4> nodes{};
};
Expected readingByTheRules(Location at, const GridLattice& lattice, Method method) {
  Expected e;
  const auto cell = findCell(at, lattice);
  if (!cell || (method == Method::bilinear && !withinNodes(at, lattice))) return e;
  e.onGrid = true;
  if (method == Method::cell) {
    e.nodes.fill(cell->nodeIndex);
  } else {
    const Corners c = findCorners(at, lattice);
    for (std::size_t k = 0; k < 4; ++k) e.nodes[k] = c.nodes[k];
  }
  return e;
}

// The trace covers the path from top to bottom, span after span, and at
// every MD not within a hair of a span's ends its reading is the rules'.
void expectTheRulesAlong(const WellPath& path, const GridLattice& lattice, Method method,
                         const ToLattice& toLattice, int samples = 4000) {
  const CellTrace trace = traceCells(path, lattice, method, toLattice);
  ASSERT_FALSE(trace.spans.empty());
  EXPECT_EQ(trace.spans.front().fromMd, path.topMd());
  EXPECT_EQ(trace.spans.back().toMd, path.bottomMd());
  for (std::size_t k = 0; k < trace.spans.size(); ++k) {
    const TracedSpan& span = trace.spans[k];
    EXPECT_LT(span.fromMd, span.toMd);
    EXPECT_GE(span.fromMd, path.stations[span.segment].md);
    EXPECT_LE(span.toMd, path.stations[span.segment + 1].md);
    if (k > 0) {
      EXPECT_EQ(span.fromMd, trace.spans[k - 1].toMd);
    }
  }
  const double hair = 1e-7 * (path.bottomMd() - path.topMd());
  std::size_t k = 0;
  for (int i = 0; i <= samples; ++i) {
    const double md = path.topMd() + (path.bottomMd() - path.topMd()) * i / samples;
    while (k + 1 < trace.spans.size() && trace.spans[k].toMd < md) ++k;
    const TracedSpan& span = trace.spans[k];
    if (md - span.fromMd < hair || span.toMd - md < hair) continue;
    const PathPoint p = path.onSegment(span.segment, md);
    const Expected e = readingByTheRules(toLattice({p.x, p.y}), lattice, method);
    SCOPED_TRACE("MD " + std::to_string(md));
    ASSERT_EQ(span.onGrid, e.onGrid);
    if (e.onGrid) {
      ASSERT_EQ(span.nodes, e.nodes);
    }
  }
}

TEST(TraceCells, AVerticalWellIsOneSpanOfTheCellUnderItsHead) {
  const WellPath well = straightPath({{0, 13, 9, -50}, {100, 13, 9, 50}});
  const CellTrace trace = traceCells(well, kNodes, Method::cell, identity());
  ASSERT_EQ(trace.spans.size(), 1u);
  EXPECT_TRUE(trace.spans[0].onGrid);
  EXPECT_EQ(trace.spans[0].cell.column, 1);
  EXPECT_EQ(trace.spans[0].cell.row, 1);
  EXPECT_EQ(trace.spans[0].nodes[0], kNodes.nodeIndex(1, 1));
  EXPECT_EQ(trace.spans[0].fromMd, 0);
  EXPECT_EQ(trace.spans[0].toMd, 100);
}

TEST(TraceCells, AStraightLineIsCutAtTheCellEdgesItCrosses) {
  // Along y = 3 from x 2 to x 34, MD = x: the cell rule's edges lie at x 8,
  // 16, 24, 32 (cells 8 wide).
  const WellPath well = straightPath({{2, 2, 3, 0}, {34, 34, 3, 0}});
  const CellTrace trace = traceCells(well, kNodes, Method::cell, identity());
  ASSERT_EQ(trace.spans.size(), 5u);
  const double ends[] = {2, 8, 16, 24, 32, 34};
  for (std::size_t k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_DOUBLE_EQ(trace.spans[k].fromMd, ends[k]);
    EXPECT_DOUBLE_EQ(trace.spans[k].toMd, ends[k + 1]);
    EXPECT_EQ(trace.spans[k].cell.column, static_cast<int>(k));
    EXPECT_EQ(trace.spans[k].cell.row, 0);
  }
}

TEST(TraceCells, BilinearSpansRunBetweenNodeLinesAndNameTheFourCorners) {
  const WellPath well = straightPath({{0, 2, 3, 0}, {32, 34, 3, 0}});
  const CellTrace trace = traceCells(well, kNodes, Method::bilinear, identity());
  // Corners change at the node lines x 10, 20, 30; the cell edges between
  // them cut nothing that stays.
  ASSERT_EQ(trace.spans.size(), 4u);
  EXPECT_DOUBLE_EQ(trace.spans[1].fromMd, 8);
  EXPECT_DOUBLE_EQ(trace.spans[1].toMd, 18);
  EXPECT_EQ(trace.spans[1].nodes, (std::array<int32_t, 4>{1, 2, 6, 7}));
}

TEST(TraceCells, APathOffTheGridHasSpansOffIt) {
  // From x -20 (beyond the cell rule's band down to x -8) into the grid:
  // bilinear holds only x 0 on.
  const WellPath well = straightPath({{0, -20, 5, 0}, {40, 20, 5, 0}});
  const CellTrace cell = traceCells(well, kNodes, Method::cell, identity());
  ASSERT_GE(cell.spans.size(), 2u);
  EXPECT_FALSE(cell.spans[0].onGrid);
  EXPECT_DOUBLE_EQ(cell.spans[0].toMd, 12);
  EXPECT_TRUE(cell.spans[1].onGrid);
  const CellTrace bilinear = traceCells(well, kNodes, Method::bilinear, identity());
  EXPECT_FALSE(bilinear.spans[0].onGrid);
  EXPECT_DOUBLE_EQ(bilinear.spans[0].toMd, 20);
}

TEST(TraceCells, FollowTheRulesAlongStraightLinesOfEveryKind) {
  const WellPath lines[] = {
      straightPath({{0, -15, -12, 0}, {100, 55, 44, 30}}),              // a diagonal
      straightPath({{0, 40, 30, 0}, {50, 0, 0, 10}, {80, 0, 30, 20}}),  // corners, back
      straightPath({{10, 20, 7.5, 0}, {60, 20, 22.5, 50}}),             // along a node line
      straightPath({{0, -1e-9, 40, 0}, {90, 41, -5, 0}}),
  };
  for (const WellPath& well : lines) {
    for (const GridLattice& lattice : {kNodes, kPixels}) {
      for (const Method method : {Method::cell, Method::bilinear}) {
        expectTheRulesAlong(well, lattice, method, identity());
      }
    }
  }
}

TEST(TraceCells, FollowTheRulesAlongArcs) {
  // Built from vertical to horizontal and round: X and Y turn back on the
  // arcs, so a line may be crossed twice on a segment.
  const WellPath well = surveyPath(3, 2, 10, {{0, 0, 0}, {10, 0, 0}, {40, 60, 45},
                                              {80, 95, 200}, {120, 100, 330}});
  for (const GridLattice& lattice : {kNodes, kPixels}) {
    for (const Method method : {Method::cell, Method::bilinear}) {
      expectTheRulesAlong(well, lattice, method, identity(), 20000);
    }
  }
}

TEST(TraceCells, FollowTheRulesOfARotatedGridInItsOwnAxes) {
  const ToLattice turned = rotatedGrid(30, {20, 15});
  const WellPath line = straightPath({{0, -5, 20, 0}, {70, 45, 5, 10}});
  const WellPath arc = surveyPath(10, 5, 0, {{0, 0, 0}, {30, 80, 60}, {70, 90, 170}});
  for (const WellPath* well : {&line, &arc}) {
    for (const Method method : {Method::cell, Method::bilinear}) {
      expectTheRulesAlong(*well, kNodes, method, turned, 20000);
    }
  }
}

TEST(TraceCells, FollowTheRulesOnRandomPathsAndGrids) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    GridLattice g;
    g.ncols = 1 + static_cast<int>(unit(rng) * 9);
    g.nrows = 1 + static_cast<int>(unit(rng) * 9);
    g.xMin = -50 + 20 * unit(rng);
    g.xMax = g.ncols == 1 && unit(rng) < 0.5 ? g.xMin : g.xMin + 10 + 90 * unit(rng);
    g.yMin = -50 + 20 * unit(rng);
    g.yMax = g.yMin + 10 + 90 * unit(rng);
    if (round % 3 == 0) {
      g.registration = Registration::pixel;
      g.xMax = g.xMin + (g.ncols - 1) * 11.0;
      g.yMax = g.yMin + (g.nrows - 1) * 7.0;
      g.pixelWidth = 11;
      g.pixelHeight = 7;
    }
    const ToLattice toLattice = round % 2 ? rotatedGrid(360 * unit(rng), {0, 0}) : identity();
    std::vector<SurveyAt> survey{{0, 0, 0}};
    double md = 0;
    for (int k = 0; k < 4; ++k) {
      md += 10 + 40 * unit(rng);
      survey.push_back({md, 170 * unit(rng), 359 * unit(rng)});
    }
    const WellPath well = surveyPath(-60 + 100 * unit(rng), -60 + 100 * unit(rng), 0, survey);
    for (const Method method : {Method::cell, Method::bilinear}) {
      expectTheRulesAlong(well, g, method, toLattice, 5000);
    }
  }
}

TEST(TraceCells, ALongWellOverALargeGridIsCutOncePerCellItPasses) {
  // 5000 x 5000 nodes 10 apart; along the row y = 5 from x 1 to the last
  // node column, x 49990, the path passes every one of the cell rule's
  // 5000 cells (each 9.998 wide).
  const GridLattice large{5000, 5000, 0, 49990, 0, 49990};
  const WellPath well = straightPath({{0, 1, 5, 0}, {49989, 49990, 5, 100}});
  const CellTrace trace = traceCells(well, large, Method::cell, identity());
  EXPECT_EQ(trace.spans.size(), 5000u);
  std::vector<int32_t> nodes;
  addTracedNodes(trace, nodes);
  EXPECT_EQ(nodes.size(), 5000u);
  EXPECT_EQ(nodes.back(), 4999);
}

TEST(TraceCells, NodesOfSeveralTracesAddToOneAscendingList) {
  const WellPath a = straightPath({{0, 2, 3, 0}, {32, 34, 3, 0}});
  const WellPath b = straightPath({{0, 13, 9, -50}, {100, 13, 9, 50}});
  std::vector<int32_t> nodes;
  addTracedNodes(traceCells(a, kNodes, Method::cell, identity()), nodes);
  EXPECT_EQ(nodes, (std::vector<int32_t>{0, 1, 2, 3, 4}));
  addTracedNodes(traceCells(b, kNodes, Method::bilinear, identity()), nodes);
  EXPECT_EQ(nodes, (std::vector<int32_t>{0, 1, 2, 3, 4, 6, 7}));
  // The corners of next spans come out of order: 0 1 5 6, 1 2 6 7, ...
  addTracedNodes(traceCells(a, kNodes, Method::bilinear, identity()), nodes);
  EXPECT_EQ(nodes, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// The engine must place a location where a column's rules do
// (inGridAxes), to the last bit, or a pick could land in another cell than
// a column reads there.
TEST(TraceCells, TheLatticeMapOfAGridIsItsOwnAxesBitForBit) {
  // Turned 90 degrees about (10, 20): u = dy, v = -dx.
  GridLattice quarter = kNodes;
  quarter.axes = rotatedAxes(10, 20, 90, false);
  EXPECT_EQ(toLatticeOf(quarter)({13, 27}).x, 7);
  EXPECT_EQ(toLatticeOf(quarter)({13, 27}).y, -3);
  GridLattice turned = kNodes;
  turned.axes = rotatedAxes(512345.5, 6789012.25, 33.3, true);
  auto bits = [](double v) {
    uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  const Location at[] = {{-0.0, 0.0}, {13, 27}, {512399.125, 6789000.5}, {-7e5, 3e-7}};
  for (const GridLattice& lattice : {kNodes, quarter, turned}) {
    for (const Location& a : at) {
      const Location mine = toLatticeOf(lattice)(a), theirs = inGridAxes(a, lattice);
      EXPECT_EQ(bits(mine.x), bits(theirs.x));
      EXPECT_EQ(bits(mine.y), bits(theirs.y));
    }
  }
}

}  // namespace
}  // namespace borehole
