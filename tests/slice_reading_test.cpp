#include "model/column/slice_reading.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "core/blank.h"
#include "render/log/log_format.h"
#include "support/column_of.h"

namespace borehole {
namespace {

using Corner4 = std::array<double, 4>;
constexpr double kBlank = kSurferBlank;
const std::optional<double> kNo;     // no thickness or depth
const std::optional<Span> kNoSpan;   // no band

// A column of three slices at one node, each with its four corner values;
// slice 1 on a lattice of its own when apart.
LocationColumn columnOf3(const std::vector<double>& z, const std::vector<Corner4>& corners,
                         bool apart = false) {
  LocationColumn column = columnOf({100, 100}, {1, 1, 4}, z, {}, corners);
  if (apart) column.slices[1].lattice = 1;
  return column;
}

// Each slice's status, thickness and thickness band, and its depth without
// a datum and below a datum of 1000, in each sense. Numbers by hand.
TEST(ReadingsOf, ThicknessesBandsAndDepthsFollowTheSenseOfTheValues) {
  struct Case {
    const char* what;
    ValueSense sense;
    std::vector<double> z;
    std::vector<Corner4> corners;
    bool apart;
    std::vector<SliceStatus> status;
    std::vector<std::optional<double>> thickness;
    std::vector<std::optional<Span>> thicknessBand;
    std::vector<std::optional<double>> depth, belowDatum;
  };
  using S = SliceStatus;
  const std::vector<Corner4> stack = {
      {1500, 1510, 1505, 1512}, {1540, 1552, 1548, 1555}, {1600, 1650, 1645, 1658}};
  const Case cases[] = {
      // Node by node 40, 42, 43, 43, then 60, 98, 97, 103.
      {"depths growing down: positive thicknesses, depths from slice 0",
       ValueSense::depth, {1500, 1540, 1600}, stack, false,
       {S::ok, S::ok, S::ok},
       {40, 60, kNo},
       {Span{40, 43}, Span{60, 103}, kNoSpan},
       {0, 40, 100},
       {500, 540, 600}},
      // The same grids read as elevations: every band crosses.
      {"the same values as elevations: every thickness negative",
       ValueSense::elevation, {1500, 1540, 1600}, stack, false,
       {S::crossing, S::crossing, S::ok},
       {-40, -60, kNo},
       {Span{-43, -40}, Span{-103, -60}, kNoSpan},
       {0, -40, -100},
       {-500, -540, -600}},
      // Slice 1 at 1490 lies above slice 0 at 1500: crossing by 10.
      {"a shallower next surface crosses",
       ValueSense::depth, {1500, 1490, 1640},
       {{1500, 1510, 1505, 1512}, {1490, 1552, 1548, 1555}, {1640, 1650, 1645, 1658}}, false,
       {S::crossing, S::ok, S::ok},
       {-10, 150, kNo},
       {Span{-10, 43}, Span{97, 150}, kNoSpan},
       {0, -10, 140},
       {500, 490, 640}},
      // Slice 1's band 1540...1555 on a lattice of its own: 1540 - 1512 up
      // to 1555 - 1500, then 1600 - 1555 up to 1658 - 1540.
      {"two lattices: the range the two bands allow",
       ValueSense::depth, {1500, 1540, 1600}, stack, true,
       {S::ok, S::ok, S::ok},
       {40, 60, kNo},
       {Span{28, 55}, Span{45, 118}, kNoSpan},
       {0, 40, 100},
       {500, 540, 600}},
      {"a blanked middle: no thickness on either side, no depth",
       ValueSense::depth, {1500, kBlank, 1600},
       {{1500, 1510, 1505, 1512}, {1540, kBlank, 1548, 1555}, {1600, 1650, 1645, 1658}}, false,
       {S::ok, S::blank, S::ok},
       {kNo, kNo, kNo},
       {kNoSpan, kNoSpan, kNoSpan},
       {0, kNo, 100},
       {500, kNo, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<SliceReading> r = readingsOf(columnOf3(c.z, c.corners, c.apart), c.sense);
    ASSERT_EQ(r.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(r[k].status, c.status[k]);
      EXPECT_EQ(r[k].thickness, c.thickness[k]);
      EXPECT_EQ(r[k].thicknessBand, c.thicknessBand[k]);
      // Values and their bands stay as the grids hold them.
      if (c.z[k] < kBlank) {
        EXPECT_EQ(r[k].value, c.z[k]);
      }
      EXPECT_EQ(depthOf(r, k, std::nullopt, c.sense), c.depth[k]);
      EXPECT_EQ(depthOf(r, k, 1000.0, c.sense), c.belowDatum[k]);
    }
  }
}

// Guards the sign of a thickness of 0: the table would print "-0.00".
TEST(ReadingsOf, EqualDepthsHaveAThicknessOfPlusZero) {
  const std::vector<SliceReading> r = readingsOf(
      columnOf({0, 0}, {0, 0, 0}, {1500, 1500}, {}, {Corner4{1500, 1500, 1500, 1500},
                                                     Corner4{1500, 1500, 1500, 1500}}),
      ValueSense::depth);
  EXPECT_EQ(r[0].status, SliceStatus::ok);
  ASSERT_TRUE(r[0].thickness.has_value());
  EXPECT_FALSE(std::signbit(*r[0].thickness));
  EXPECT_FALSE(std::signbit(r[0].thicknessBand->first));
  EXPECT_FALSE(std::signbit(*depthOf(r, 1, std::nullopt, ValueSense::depth)));
}

// Whether a run's thicknesses all came out negative, location by location.
TEST(ThicknessSigns, SeemDepthsWhenEveryThicknessOfTwoOrMoreIsNegative) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> locations;  // each location's values, as elevations
    bool seemDepths, settled;
  };
  const Case cases[] = {
      {"no location", {}, false, false},
      {"one slice: no thickness", {{5}}, false, false},
      {"blanked values: no thickness", {{kBlank, 5}}, false, false},
      {"one crossing alone", {{1, 2}}, false, false},
      {"rising values", {{1, 2, 3}}, true, false},
      {"two locations of one rising band each", {{1, 2}, {3, 4}}, true, false},
      {"one location rising, one falling", {{1, 2, 3}, {2, 1}}, false, true},
      {"a thickness of 0 is not negative", {{1, 2, 2}}, false, true},
      {"a blank beside rising values", {{1, 2, kBlank}, {kBlank, 5, 6}}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ThicknessSigns signs;
    for (const auto& z : c.locations) signs.add(readingsOf(columnOf({0, 0}, {0, 0, 0}, z)));
    EXPECT_EQ(signs.seemDepths(), c.seemDepths);
    EXPECT_EQ(signs.settled(), c.settled);
  }
}

TEST(ValueSense, TheCommandLinesWordsNameTheSensesExactly) {
  EXPECT_EQ(valueSenseNamed("elevation"), ValueSense::elevation);
  EXPECT_EQ(valueSenseNamed("depth"), ValueSense::depth);
  for (const char* word : {"", "Depth", "depths", "dep", "elevation ", "tvd"}) {
    SCOPED_TRACE(word);
    EXPECT_FALSE(valueSenseNamed(word).has_value());
  }
}

}  // namespace
}  // namespace borehole
