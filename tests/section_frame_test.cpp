#include "frame/section_frame.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "frame/value_axis.h"
#include "frame/well_section.h"
#include "model/column/column.h"
#include "project/project.h"

namespace borehole {
namespace {

// At the default 1000 x 500 the plot spans X 72...820 and Y 52...444.
constexpr double kLeft = 72, kRight = 820, kTop = 52, kBottom = 444;

Project tableOf(const std::vector<std::string>& names) {
  Project t;
  t.path = "p.prj";
  for (std::size_t k = 0; k < names.size(); ++k) {
    t.slices.push_back({names[k], "", {k == 0 ? 255 : 0, k == 1 ? 255 : 0, k == 2 ? 255 : 0}, 0});
  }
  return t;
}

// A section along X from 0 to length, samples at the distances given.
struct Section {
  Polyline line;
  std::vector<SectionSample> samples;
};
Section sectionOf(double length, const std::vector<double>& distances) {
  Section s{polylineOf({{0, 0}, {length, 0}}), {}};
  for (const double d : distances) s.samples.push_back({{d, 0}, d, -1});
  return s;
}

constexpr double kNone = NAN;      // a blank reading
constexpr double kOut = INFINITY;  // a reading outside the grid

// values[i][k]: slice k at sample i, kNone where blank, kOut outside.
std::vector<std::vector<SliceReading>> readingsFrom(
    const std::vector<std::vector<double>>& values) {
  std::vector<std::vector<SliceReading>> readings;
  for (const auto& row : values) {
    std::vector<SliceReading> r;
    for (const double v : row) {
      if (!std::isfinite(v)) {
        r.push_back({std::isnan(v) ? SliceStatus::blank : SliceStatus::outside, {}, {}, {}, {}});
      } else {
        r.push_back({SliceStatus::ok, v, {}, {}, {}});
      }
    }
    readings.push_back(r);
  }
  return readings;
}

void expectPoints(const std::vector<Point>& got, const std::vector<Point>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].x, want[i].x, 1e-4);
    EXPECT_NEAR(got[i].y, want[i].y, 1e-4);
  }
}

std::vector<std::string> textsOf(const std::vector<Tick>& ticks) {
  std::vector<std::string> texts;
  for (const Tick& t : ticks) texts.push_back(t.label.text);
  return texts;
}

TEST(SectionFrame, BandsRunAlongTheSurfacesInPixels) {
  // Values 90...130 with 5% of 40 each side: the axis runs 88...132, so a
  // value v lies at Y 52 + (132 - v) / 44 * 392; distance d at X 72 + 7.48 d.
  const Section s = sectionOf(100, {0, 50, 100});
  const SectionFrame f = layoutSection(tableOf({"Upper", "Lower"}), s.line, s.samples,
                                       readingsFrom({{110, 90}, {120, 100}, {130, 110}}));
  EXPECT_EQ(f.width, 1000);
  EXPECT_EQ(f.height, 500);
  EXPECT_DOUBLE_EQ(f.valueLow, 88);
  EXPECT_DOUBLE_EQ(f.valueHigh, 132);
  ASSERT_EQ(f.bands.size(), 1u);
  EXPECT_EQ(f.bands[0].slice, 0);
  EXPECT_FLOAT_EQ(f.bands[0].colour.red, 255.0f / 256);
  // Along the upper surface, then back along the lower one.
  expectPoints(f.bands[0].outline, {{72, 248},
                                    {446, 158.909091},
                                    {820, 69.818182},
                                    {820, 248},
                                    {446, 337.090909},
                                    {72, 426.181818}});
  ASSERT_EQ(f.lastSurface.size(), 1u);
  EXPECT_EQ(f.lastSurface[0].slice, 1);
  expectPoints(f.lastSurface[0].points, {{72, 426.181818}, {446, 337.090909}, {820, 248}});
  // 392 / 44 pixels a value unit over 748 / 100 a map unit.
  EXPECT_NEAR(verticalExaggeration(f), 1.191054, 1e-6);
  EXPECT_EQ(f.exaggeration.text, "vertical exaggeration 1.19:1");
}

// Depths grow down the value axis: the same axis of 88...132, its low end
// at the plot's top, so that v lies at Y 52 + (v - 88) / 44 * 392.
TEST(SectionFrame, DepthsGrowDownTheValueAxis) {
  const Section s = sectionOf(100, {0, 50, 100});
  const SectionFrame f =
      layoutSection(tableOf({"Upper", "Lower"}), s.line, s.samples,
                    readingsFrom({{90, 110}, {100, 120}, {110, 130}}), 1000, 500,
                    ValueSense::depth);
  EXPECT_EQ(f.sense, ValueSense::depth);
  EXPECT_DOUBLE_EQ(f.valueLow, 88);
  EXPECT_DOUBLE_EQ(f.valueHigh, 132);
  ASSERT_EQ(f.bands.size(), 1u);
  expectPoints(f.bands[0].outline, {{72, 69.818182},
                                    {446, 158.909091},
                                    {820, 248},
                                    {820, 426.181818},
                                    {446, 337.090909},
                                    {72, 248}});
  ASSERT_EQ(f.lastSurface.size(), 1u);
  expectPoints(f.lastSurface[0].points, {{72, 248}, {446, 337.090909}, {820, 426.181818}});
  EXPECT_EQ(textsOf(f.valueTicks), (std::vector<std::string>{"90", "100", "110", "120", "130"}));
  ASSERT_EQ(f.valueTicks.size(), 5u);
  EXPECT_NEAR(f.valueTicks[0].position, 69.818182, 1e-4);
  EXPECT_NEAR(f.valueTicks[4].position, 426.181818, 1e-4);
  EXPECT_EQ(f.exaggeration.text, "vertical exaggeration 1.19:1");
}

TEST(SectionFrame, AxesTickAtRoundNumbers) {
  const Section s = sectionOf(100, {0, 50, 100});
  const SectionFrame f = layoutSection(tableOf({"Upper", "Lower"}), s.line, s.samples,
                                       readingsFrom({{110, 90}, {120, 100}, {130, 110}}));
  EXPECT_EQ(textsOf(f.distanceTicks),
            (std::vector<std::string>{"0", "20", "40", "60", "80", "100"}));
  ASSERT_EQ(f.distanceTicks.size(), 6u);
  EXPECT_DOUBLE_EQ(f.distanceTicks[1].position, 72 + 20 * 7.48);
  EXPECT_DOUBLE_EQ(f.distanceTicks[5].position, kRight);
  EXPECT_EQ(textsOf(f.valueTicks), (std::vector<std::string>{"90", "100", "110", "120", "130"}));
  ASSERT_EQ(f.valueTicks.size(), 5u);
  EXPECT_NEAR(f.valueTicks[0].position, 426.181818, 1e-4);
  EXPECT_NEAR(f.valueTicks[2].position, 248, 1e-4);

  // A short line in map units and a narrow range of values: decimals.
  const Section small = sectionOf(0.5, {0, 0.5});
  const SectionFrame g = layoutSection(tableOf({"Upper", "Lower"}), small.line, small.samples,
                                       readingsFrom({{-0.1, -0.2}, {-0.12, -0.22}}));
  EXPECT_EQ(textsOf(g.distanceTicks),
            (std::vector<std::string>{"0.0", "0.1", "0.2", "0.3", "0.4", "0.5"}));
  EXPECT_EQ(textsOf(g.valueTicks), (std::vector<std::string>{"-0.22", "-0.20", "-0.18", "-0.16",
                                                             "-0.14", "-0.12", "-0.10"}));
}

TEST(SectionFrame, ABlankOrOutsideSampleBreaksTheBandAndTheLine) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> values;
    std::vector<std::pair<double, double>> bands, lines;  // each stretch's first, last X
  };
  // Samples every 10 over 70: X 72 + 748 / 70 * d.
  const double step = 748.0 / 70 * 10;
  auto x = [&](int i) { return kLeft + step * i; };
  const Case cases[] = {
      {"unbroken",
       {{9, 1}, {9, 1}, {9, 1}, {9, 1}, {9, 1}, {9, 1}, {9, 1}, {9, 1}},
       {{x(0), x(7)}},
       {{x(0), x(7)}}},
      {"the lower surface blank at 2, the samples outside at 5",
       {{9, 1}, {9, 1}, {9, kNone}, {9, 1}, {9, 1}, {kOut, kOut}, {9, 1}, {9, 1}},
       {{x(0), x(1)}, {x(3), x(4)}, {x(6), x(7)}},
       {{x(0), x(1)}, {x(3), x(4)}, {x(6), x(7)}}},
      // The band is left with a single sample at 4: nothing to fill; the
      // line does not need the upper surface.
      {"the upper surface blank at 3 as well",
       {{9, 1}, {9, 1}, {9, kNone}, {kNone, 1}, {9, 1}, {kOut, kOut}, {9, 1}, {9, 1}},
       {{x(0), x(1)}, {x(6), x(7)}},
       {{x(0), x(1)}, {x(3), x(4)}, {x(6), x(7)}}},
      {"blank at both ends",
       {{kNone, 1}, {9, 1}, {9, 1}, {9, 1}, {9, 1}, {9, 1}, {9, 1}, {9, kNone}},
       {{x(1), x(6)}},
       {{x(0), x(6)}}},
  };
  const Section s = sectionOf(70, {0, 10, 20, 30, 40, 50, 60, 70});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SectionFrame f =
        layoutSection(tableOf({"Upper", "Lower"}), s.line, s.samples, readingsFrom(c.values));
    ASSERT_EQ(f.bands.size(), c.bands.size());
    for (std::size_t b = 0; b < c.bands.size(); ++b) {
      const auto& outline = f.bands[b].outline;
      const std::size_t samples = outline.size() / 2;
      EXPECT_EQ(outline.size(), 2 * samples);
      EXPECT_NEAR(outline.front().x, c.bands[b].first, 1e-9);
      EXPECT_NEAR(outline[samples - 1].x, c.bands[b].second, 1e-9);
      EXPECT_NEAR(outline[samples].x, c.bands[b].second, 1e-9);
      EXPECT_NEAR(outline.back().x, c.bands[b].first, 1e-9);
    }
    ASSERT_EQ(f.lastSurface.size(), c.lines.size());
    for (std::size_t l = 0; l < c.lines.size(); ++l) {
      EXPECT_NEAR(f.lastSurface[l].points.front().x, c.lines[l].first, 1e-9);
      EXPECT_NEAR(f.lastSurface[l].points.back().x, c.lines[l].second, 1e-9);
    }
  }
}

TEST(SectionFrame, CrossingSurfacesAreDrawnAsTheyAre) {
  // The lower surface rises above the upper one at the middle sample: the
  // outline crosses itself instead of being sorted or clipped. Axis 89...111.
  const Section s = sectionOf(100, {0, 50, 100});
  const SectionFrame f = layoutSection(tableOf({"Upper", "Lower"}), s.line, s.samples,
                                       readingsFrom({{100, 90}, {100, 110}, {100, 90}}));
  ASSERT_EQ(f.bands.size(), 1u);
  const double y100 = kTop + 11.0 / 22 * 392, y90 = kTop + 21.0 / 22 * 392,
               y110 = kTop + 1.0 / 22 * 392;
  expectPoints(f.bands[0].outline,
               {{72, y100}, {446, y100}, {820, y100}, {820, y90}, {446, y110}, {72, y90}});
}

TEST(SectionFrame, TheValueAxisFitsTheValuesDrawn) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> values;
    double low, high;
  };
  const Case cases[] = {
      {"one value: 5% of it each side", {{100, 100}, {100, 100}}, 95, 105},
      {"a negative value", {{-40, -40}, {-40, -40}}, -42, -38},
      {"the value 0: 1 each side", {{0, 0}, {0, 0}}, -1, 1},
      {"nothing drawn: 0 to 1", {{kOut, kOut}, {kOut, kOut}}, 0, 1},
      // 500 stands alone at the last sample, its lower surface blank: it is
      // not drawn and does not stretch the axis.
      {"a value drawn nowhere is left out", {{100, 90}, {100, 90}, {500, kNone}}, 89.5, 100.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> distances;
    for (std::size_t i = 0; i < c.values.size(); ++i)
      distances.push_back(10.0 * static_cast<double>(i));
    const Section s = sectionOf(distances.back(), distances);
    const SectionFrame f =
        layoutSection(tableOf({"Upper", "Lower"}), s.line, s.samples, readingsFrom(c.values));
    EXPECT_DOUBLE_EQ(f.valueLow, c.low);
    EXPECT_DOUBLE_EQ(f.valueHigh, c.high);
  }
}

// Regression: surfaces read a few rounding steps apart gave an axis so
// narrow that its tick loop counted past 2^53, where ++i changes nothing,
// and never ended.
TEST(SectionFrame, SurfacesAFewRoundingStepsApartGetTheAxisOfOneValue) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> values;
    double low, high;
    std::vector<std::string> ticks;
  };
  const double v = 123.4, up = std::nextafter(v, 200.0);
  const Case cases[] = {
      // As bilinear reads a flat grid: 5% of 123.4 each side, ticks by 2.
      {"one flat surface",
       {{std::nextafter(v, 0.0)}, {v}, {up}, {std::nextafter(up, 200.0)}},
       117.23,
       129.57,
       {"118", "120", "122", "124", "126", "128"}},
      {"two flat surfaces 1e-14 apart",
       {{100, 100.00000000000001}, {100, 100.00000000000001}},
       95,
       105,
       {"96", "98", "100", "102", "104"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> distances;
    for (std::size_t i = 0; i < c.values.size(); ++i)
      distances.push_back(10.0 * static_cast<double>(i));
    const Section s = sectionOf(distances.back(), distances);
    const std::vector<std::string> names(c.values[0].size(), "Flat");
    const SectionFrame f = layoutSection(tableOf(names), s.line, s.samples, readingsFrom(c.values));
    EXPECT_NEAR(f.valueLow, c.low, 1e-9);
    EXPECT_NEAR(f.valueHigh, c.high, 1e-9);
    EXPECT_EQ(textsOf(f.valueTicks), c.ticks);
  }
}

TEST(SectionFrame, AnInfiniteValueIsHeldOnePlotHeightAboveThePlot) {
  // The axis of 100 and infinity ends at 1.05 times a quarter of the
  // largest double: 100 sits near the bottom, and infinity, which no axis
  // reaches, one plot height (392) above the plot's top.
  const Section s = sectionOf(10, {0, 10});
  std::vector<std::vector<SliceReading>> readings(2);
  readings[0].push_back({SliceStatus::ok, 100.0, {}, {}, {}});
  readings[1].push_back({SliceStatus::ok, INFINITY, {}, {}, {}});
  const SectionFrame f = layoutSection(tableOf({"Top"}), s.line, s.samples, readings);
  ASSERT_EQ(f.lastSurface.size(), 1u);
  expectPoints(f.lastSurface[0].points, {{kLeft, kTop + 1.05 / 1.1 * 392}, {kRight, kTop - 392}});
}

// What every axis must be: finite ends, low below high; a bounded number of
// finite ticks, each above the last, none beyond the range by a step.
void expectSoundAxis(const AxisRange& axis, const AxisTicks& ticks, double maxTicks) {
  EXPECT_TRUE(std::isfinite(axis.low) && std::isfinite(axis.high)) << axis.low << " " << axis.high;
  EXPECT_LT(axis.low, axis.high);
  EXPECT_LE(static_cast<double>(ticks.values.size()), std::floor(std::max(maxTicks, 1.0)) + 2);
  for (std::size_t i = 0; i < ticks.values.size(); ++i) {
    const double t = ticks.values[i];
    ASSERT_TRUE(std::isfinite(t)) << t;
    if (i > 0) {
      ASSERT_GT(t, ticks.values[i - 1]);
    }
    EXPECT_GE(t, axis.low - ticks.step);
    EXPECT_LE(t, axis.high + ticks.step);
  }
}

TEST(ValueAxis, EveryRangeGetsAFiniteAxisAndBoundedRoundTicks) {
  struct Case {
    const char* what;
    double low, high;              // the values drawn
    double axisLow, axisHigh;      // the axis
    double step, first, last;      // its ticks
    std::size_t count;
  };
  // The axis's limit: a quarter of the largest double.
  const double q = DBL_MAX / 4;
  double ulps = 123.4;
  for (int i = 0; i < 3; ++i) ulps = std::nextafter(ulps, 200.0);
  // At the default picture's 7.84 intervals: the step is the first of 1, 2
  // or 5 times a power of ten at or above the axis's span / 7.84.
  const Case cases[] = {
      {"nothing drawn", INFINITY, -INFINITY, 0, 1, 0.2, 0, 1, 6},
      {"one value", 123.4, 123.4, 117.23, 129.57, 2, 118, 128, 6},
      {"a range three rounding steps wide", 123.4, ulps, 117.23, 129.57, 2, 118, 128, 6},
      {"two values 1e-14 apart", 100, 100.00000000000001, 95, 105, 2, 96, 104, 5},
      {"0", 0, 0, -1, 1, 0.5, -1, 1, 5},
      {"the smallest double, too small to take 5% of", 4.9e-324, 4.9e-324, -1, 1, 0.5, -1, 1,
       5},
      {"-1e300 to 1e300", -1e300, 1e300, -1.1e300, 1.1e300, 5e299, -1e300, 1e300, 5},
      {"one value infinite", 100, INFINITY, -0.05 * q, 1.05 * q, 1e307, 0, 4e307, 5},
      {"both values infinite", -INFINITY, INFINITY, -1.1 * q, 1.1 * q, 2e307, -4e307, 4e307, 5},
      {"the largest doubles", -DBL_MAX, DBL_MAX, -1.1 * q, 1.1 * q, 2e307, -4e307, 4e307, 5},
      // The margin is lost in rounding: the axis is the range itself, and
      // no step of a power of ten is that small.
      {"a range of one rounding step at 0", 0, 4.9e-324, 0, 4.9e-324, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AxisRange axis = fitValueAxis(c.low, c.high);
    EXPECT_DOUBLE_EQ(axis.low, c.axisLow);
    EXPECT_DOUBLE_EQ(axis.high, c.axisHigh);
    const AxisTicks ticks = ticksOver(axis.low, axis.high, 7.84);
    expectSoundAxis(axis, ticks, 7.84);
    ASSERT_EQ(ticks.values.size(), c.count);
    if (c.count == 0) continue;
    EXPECT_DOUBLE_EQ(ticks.step, c.step);
    EXPECT_DOUBLE_EQ(ticks.values.front(), c.first);
    EXPECT_DOUBLE_EQ(ticks.values.back(), c.last);
  }
  // Ticks asked for over a range too narrow to count in, unfitted: none.
  EXPECT_TRUE(ticksOver(123.4, ulps, 7.84).values.empty());
}

TEST(ValueAxis, ThousandsOfRandomRangesEndWithBoundedFiniteTicks) {
  std::mt19937_64 random(20210601);
  std::uniform_int_distribution<int> kind(0, 4), exponent(-1074, 1023), steps(1, 8),
      scale(0, 4);
  std::uniform_real_distribution<double> mantissa(0.5, 1.0);
  const double maxTicks[] = {0.25, 1, 7.84, 40, 2000};
  auto any = [&] {
    const double m = std::ldexp(mantissa(random), exponent(random));
    return random() % 2 ? m : -m;
  };
  for (int n = 0; n < 5000; ++n) {
    double a = any(), b = a;
    switch (kind(random)) {
      case 0: b = any(); break;                                  // any two values
      case 1: break;                                             // one value
      case 2:                                                    // a few rounding steps
        for (int i = steps(random); i > 0; --i) b = std::nextafter(b, INFINITY);
        break;
      case 3: b = random() % 2 ? INFINITY : DBL_MAX; break;      // one end at the limit
      case 4: a = std::ldexp(a, -900); b = std::ldexp(any(), -900); break;  // near 0
    }
    const double low = std::min(a, b), high = std::max(a, b), m = maxTicks[scale(random)];
    SCOPED_TRACE(testing::Message() << "values " << low << " to " << high << ", " << m
                                    << " intervals");
    const AxisRange axis = fitValueAxis(low, high);
    const AxisTicks ticks = ticksOver(axis.low, axis.high, m);
    expectSoundAxis(axis, ticks, m);
    if (std::fabs(low) <= DBL_MAX / 4 && std::fabs(high) <= DBL_MAX / 4) {
      EXPECT_LE(axis.low, low);  // the axis holds the values
      EXPECT_GE(axis.high, high);
    }
    // An axis wide enough for powers of ten always shows some of them.
    if (m >= 7.84 && axis.high - axis.low > 1e-290) {
      EXPECT_GE(ticks.values.size(), 3u);
    }
    if (HasFailure()) break;
  }
}

TEST(SectionFrame, VerticesLegendAndTitle) {
  // Along 0,0 -> 3,4 -> 3,0, vertices at distances 0, 5 and 9 of 9.
  const Polyline line = polylineOf({{0, 0}, {3, 4}, {3, 0}});
  const std::vector<SectionSample> samples = {{{0, 0}, 0, 0}, {{3, 4}, 5, 1}, {{3, 0}, 9, 2}};
  Project t = tableOf({"Sand", "Clay", "Rock"});
  const SectionFrame f =
      layoutSection(t, line, samples, readingsFrom({{3, 2, 1}, {3, 2, 1}, {3, 2, 1}}));
  struct Mark {
    double x;
    const char* text;
    Anchor anchor;
  };
  const Mark marks[] = {{kLeft, "(0, 0)", Anchor::start},
                        {kLeft + 5.0 / 9 * 748, "(3, 4)", Anchor::middle},
                        {kRight, "(3, 0)", Anchor::end}};
  ASSERT_EQ(f.vertices.size(), 3u);
  for (std::size_t j = 0; j < 3; ++j) {
    SCOPED_TRACE(marks[j].text);
    EXPECT_NEAR(f.vertices[j].x, marks[j].x, 1e-9);
    EXPECT_EQ(f.vertices[j].label.text, marks[j].text);
    EXPECT_EQ(f.vertices[j].label.anchor, marks[j].anchor);
    EXPECT_LT(f.vertices[j].label.y, kTop);  // above the plot
  }
  ASSERT_EQ(f.legend.size(), 3u);
  const char* names[] = {"Sand", "Clay", "Rock"};
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(names[k]);
    EXPECT_EQ(f.legend[k].label.text, names[k]);
    // Slice k has 255 in component k, the rest 0: 255/256 and 0.
    EXPECT_FLOAT_EQ(f.legend[k].colour.red, k == 0 ? 255.0f / 256 : 0.0f);
    EXPECT_FLOAT_EQ(f.legend[k].colour.green, k == 1 ? 255.0f / 256 : 0.0f);
    EXPECT_FLOAT_EQ(f.legend[k].colour.blue, k == 2 ? 255.0f / 256 : 0.0f);
    EXPECT_GT(f.legend[k].x, kRight);  // right of the plot, top down
    EXPECT_DOUBLE_EQ(f.legend[k].y, kTop + 20.0 * static_cast<double>(k));
  }
  EXPECT_EQ(f.title.text, "p.prj: section from (0, 0) to (3, 0)");
}

TEST(SectionFrame, ATinyPictureKeepsItsPlotInside) {
  const Section s = sectionOf(100, {0, 50, 100});
  for (const int size : {1, 7, 40}) {
    SCOPED_TRACE(size);
    const SectionFrame f =
        layoutSection(tableOf({"Upper", "Lower"}), s.line, s.samples,
                      readingsFrom({{110, 90}, {120, 100}, {130, 110}}), size, size);
    EXPECT_GE(f.plot.left, 0);
    EXPECT_GT(f.plot.right, f.plot.left);
    EXPECT_GT(f.plot.bottom, f.plot.top);
    EXPECT_LE(f.plot.right, size);
    EXPECT_LE(f.plot.bottom, size);
    for (const Point& p : f.bands.at(0).outline) {
      EXPECT_TRUE(p.x >= f.plot.left && p.x <= f.plot.right) << p.x;
      EXPECT_TRUE(p.y >= f.plot.top && p.y <= f.plot.bottom) << p.y;
    }
  }
}

// A well of a station a metre once made a picture of a sample and a path
// point a station: a million of each, 749 MB and 115 MB of SVG.
TEST(WellPicture, AWellOfManyStationsCostsThePictureNoMoreThanItsPixels) {
  // wells/flat.prj: depths 100 and 200 over X 990 ... 1040, Y 1990 ... 2020.
  const Project project = loadProject("wells/flat.prj");
  WellPath well;
  well.name = "W";
  // 50 m east at Y 2000, down from 0 to 300 m, 20 001 stations.
  for (int i = 0; i <= 20000; ++i) {
    Station s;
    s.md = i * 0.015;
    s.x = 990 + i * 0.0025;
    s.y = 2000;
    s.tvdss = i * 0.015;
    well.stations.push_back(s);
  }
  // The grid's larger node spacing is 25: the section runs two, 50, beyond
  // each end of the trace's 50.
  const std::vector<SectionSample> samples = wellSamples(well, 200, 25);
  ASSERT_EQ(samples.size(), 200u);
  EXPECT_EQ(samples.front().distance, 0);
  EXPECT_NEAR(samples.back().distance, 150, 1e-9);
  // A well of fewer stations than samples keeps each station a sample,
  // and the line's two ends beyond it.
  WellPath few = well;
  few.stations = {well.stations[0], well.stations[10000], well.stations[20000]};
  EXPECT_EQ(wellSamples(few, 200, 25).size(), 200u + 3);

  std::vector<Location> at;
  for (const SectionSample& sample : samples) at.push_back(sample.at);
  const Borehole borehole = readBorehole(project, at, Method::bilinear);
  const WellSectionFrame frame =
      layoutWellSection(project, well, {}, borehole, samples, 1000, 500, ValueSense::depth);
  // Each point kept lies a quarter pixel or more from the one before it, in
  // X or in Y; the path runs one way in both, so that its pixels bound it.
  ASSERT_GE(frame.path.size(), 2u);
  const Point top = frame.path.front(), bottom = frame.path.back();
  const double pixels = std::fabs(bottom.x - top.x) + std::fabs(bottom.y - top.y);
  EXPECT_LE(static_cast<double>(frame.path.size()), 4 * pixels + 2);
  EXPECT_GE(static_cast<double>(frame.path.size()), pixels / 2);
  EXPECT_NEAR(top.x, kLeft + 50.0 / 150 * (kRight - kLeft), 1e-9);
  EXPECT_NEAR(bottom.x, kLeft + 100.0 / 150 * (kRight - kLeft), 1e-9);
}

}  // namespace
}  // namespace borehole
