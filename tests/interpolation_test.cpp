#include "model/column/interpolation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/column/slice_reading.h"

#include "support/column_of.h"

namespace borehole {
namespace {

// The small example grid: 3 x 2 nodes over x 0...20, y 100...110, node
// (j, i) holding 1 + j + 3i.
const GridLattice kSmall{3, 2, 0, 20, 100, 110};
double smallValue(int node) { return 1.0 + node % 3 + 3.0 * (node / 3); }

double bilinearOnSmall(Location at) {
  const Corners c = findCorners(at, kSmall);
  std::array<double, 4> v{};
  for (std::size_t k = 0; k < 4; ++k) v[k] = smallValue(c.nodes[k]);
  return bilinear(v, c.fx, c.fy);
}

TEST(Bilinear, InterpolatesBetweenTheFourNodesAroundTheLocation) {
  struct Case {
    const char* what;
    Location at;
    double value;
  };
  const Case cases[] = {
      {"at a node it is the node", {10, 100}, 2},
      {"at the last node", {20, 110}, 6},
      {"at a cell's centre, the mean of its four nodes", {5, 105}, 3},
      {"on the bottom edge", {15, 100}, 2.5},
      {"on the top edge", {15, 110}, 5.5},
      {"on the left edge", {0, 102.5}, 1.75},
      {"inside a cell", {12.5, 102.5}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DOUBLE_EQ(bilinearOnSmall(c.at), c.value);
  }
  EXPECT_EQ(bilinearOnSmall({10, 100}), 2.0);  // exactly, not nearly
}

TEST(Bilinear, AOneRowGridInterpolatesAlongItsColumnsOnly) {
  const GridLattice row{3, 1, 0, 20, 7, 7};
  const Corners c = findCorners({5, 7}, row);
  EXPECT_EQ(c.nodes, (std::array<int, 4>{0, 1, 0, 1}));
  EXPECT_EQ(c.fy, 0.0);
  EXPECT_DOUBLE_EQ(bilinear({1, 2, 1, 2}, c.fx, c.fy), 1.5);
}

TEST(Corners, AreThePairsThatEncloseTheLocationOrTheNearestAtTheEdge) {
  struct Case {
    const char* what;
    Location at;
    std::array<int, 4> nodes;
  };
  const Case cases[] = {
      {"first cell", {5, 105}, {0, 1, 3, 4}},
      {"second cell", {15, 101}, {1, 2, 4, 5}},
      {"the last node", {20, 110}, {1, 2, 4, 5}},
      {"the cell rule's band below xMin", {-3, 104}, {0, 1, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(findCorners(c.at, kSmall).nodes, c.nodes);
  }
  EXPECT_TRUE(withinNodes({20, 110}, kSmall));
  EXPECT_TRUE(withinNodes({0, 100}, kSmall));
  EXPECT_FALSE(withinNodes({-3, 104}, kSmall));
  EXPECT_FALSE(withinNodes({5, 110.5}, kSmall));
}

TEST(SliceReadings, BandsThicknessBandsBlanksAndCrossings) {
  // Three slices at the centre of the first cell: the small grid, one whose
  // middle node (9) lies above the first slice, and one with a blanked node.
  const LocationColumn column =
      columnOf({5, 105}, Cell{0, 0, 0}, {3, 3.25, 1.70141e38}, Corners{{0, 1, 3, 4}, 0.5, 0.5},
               {{1, 2, 4, 5}, {0, 1, 3, 9}, {0, 1, 3, 1.70141e38}});
  const auto r = readingsOf(column);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].status, SliceStatus::crossing);  // 3 - 3.25 < 0
  EXPECT_EQ(*r[0].thickness, -0.25);
  EXPECT_EQ(*r[0].band, (Span{1, 5}));
  EXPECT_EQ(*r[0].thicknessBand, (Span{-4, 1}));  // 1-0, 2-1, 4-3, 5-9
  EXPECT_EQ(r[1].status, SliceStatus::ok);
  EXPECT_FALSE(r[1].thickness.has_value());  // the next value is blank
  EXPECT_FALSE(r[1].thicknessBand.has_value());
  EXPECT_EQ(r[2].status, SliceStatus::blank);
  EXPECT_FALSE(r[2].value.has_value());
  EXPECT_FALSE(r[2].band.has_value());

  const LocationColumn outside = outsideColumn({99, 0}, 3);
  for (const SliceReading& o : readingsOf(outside)) {
    EXPECT_EQ(o.status, SliceStatus::outside);
    EXPECT_FALSE(o.value.has_value());
  }
}

}  // namespace
}  // namespace borehole

namespace borehole {
namespace {

// Regression: a corner of -inf showed as -inf in the CSV band and as null in
// JSON, and +inf as blank; a band now needs four finite, unblanked values.
TEST(SpanOf, NeedsFourFiniteUnblankedValues) {
  struct Case {
    const char* what;
    std::array<double, 4> values;
    std::array<bool, 4> blank;
    bool hasSpan;
  };
  const std::array<bool, 4> none{};
  const Case cases[] = {
      {"four values", {3, 1, 2, 5}, none, true},
      {"-inf", {3, -INFINITY, 2, 5}, none, false},
      {"+inf", {3, 1, INFINITY, 5}, none, false},
      {"NaN", {NAN, 1, 2, 5}, none, false},
      {"a blank", {3, 1, 2, 5}, {false, false, false, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto span = spanOf(c.values, c.blank);
    EXPECT_EQ(span.has_value(), c.hasSpan);
    if (span && c.hasSpan) {
      EXPECT_EQ(*span, (std::pair<double, double>{1, 5}));
    }
  }
}

}  // namespace
}  // namespace borehole

namespace borehole {
namespace {

// Regression guard: a band of no height is a surface meeting the next one,
// not a crossing.
TEST(SliceReadings, AZeroThicknessIsNoCrossing) {
  const LocationColumn column = columnOf({0, 0}, Cell{0, 0, 0}, {5, 5, 7});
  const auto r = readingsOf(column);
  EXPECT_EQ(r[0].status, SliceStatus::ok);
  EXPECT_EQ(*r[0].thickness, 0.0);
  EXPECT_EQ(r[1].status, SliceStatus::crossing);  // 5 - 7
}

}  // namespace
}  // namespace borehole
