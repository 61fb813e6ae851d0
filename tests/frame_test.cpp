/*
 * Checks how layoutFrame turns a column of slice values into a drawn frame: the first boundary
 * sits at 0.9 on the panel, and each next one moves by the value difference over the vertical
 * scale. Bands span consecutive boundaries, value labels sit at each boundary, and thickness
 * labels sit at the band middles. Positions are compared exactly against a float walk worked by
 * hand. Other tests cover the depth sense, positions held at ±2 beyond the panel, blank slices
 * drawn as labelled gaps, drawnValues turning blanks into NaN, and the refusal of a scale or value
 * that cannot be placed.
 */
#include "frame/frame.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "support/expect_refusal.h"

namespace borehole {
namespace {

// Gives every slice the same colour, so the worked example can check a band's channels without
// depending on which slice it came from; the sense defaults to elevation.
Frame layout(const std::vector<double>& z, double scale,
             const std::vector<std::string>& names,
             ValueSense sense = ValueSense::elevation) {
  const std::vector<float> red(z.size(), 0.25f), green(z.size(), 0.5f),
      blue(z.size(), 1.0f);
  return layoutFrame(static_cast<int>(z.size()), z, scale, red, green, blue,
                     names, sense);
}

// The positions the single-precision walk gives: each increment in double,
// each position stored as a float.
float step(float y, double dz, double scale) {
  // The float y is widened to double, the increment is added, and the sum is rounded back to
  // float. The exact EXPECT_EQ checks below hold only if the layout rounds at these same points.
  return static_cast<float>(y + dz / scale);
}

TEST(Frame, WorkedExampleOfThreeSlices) {
  const Frame f = layout({100, 80, 50}, 100, {"Sand", "Clay", "Rock"});
  const float y0 = static_cast<float>(0.9);
  // 100 to 80 is a difference of -20, so the walk moves -20 / 100 = -0.2 from 0.9.
  const float y1 = step(y0, -20, 100);
  const float y2 = step(y1, -30, 100);
  // By hand: 0.9 -> 0.7 -> 0.4, to single precision.
  EXPECT_FLOAT_EQ(y1, 0.7f);
  EXPECT_FLOAT_EQ(y2, 0.4f);

  ASSERT_EQ(f.bands.size(), 2u);
  // Exact equality: each band's bottom is the very float its lower neighbour starts from, so bands
  // neither overlap nor leave a sliver between them.
  EXPECT_EQ(f.bands[0].top, y0);
  EXPECT_EQ(f.bands[0].bottom, y1);
  EXPECT_EQ(f.bands[1].top, y1);  // band 1 starts exactly where band 0 ends
  EXPECT_EQ(f.bands[1].bottom, y2);
  // Bands span x from -0.3 to 0, value labels sit at -0.9 and thickness labels at 0.1.
  EXPECT_EQ(f.bands[0].left, -0.3f);
  EXPECT_EQ(f.bands[0].right, 0.0f);
  EXPECT_EQ(f.bands[0].colour.red, 0.25f);
  EXPECT_EQ(f.bands[0].colour.blue, 1.0f);

  ASSERT_EQ(f.valueLabels.size(), 3u);
  const float valueY[] = {y0, y1, y2};
  const char* valueText[] = {"100.00", "80.00", "50.00"};
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(f.valueLabels[k].x, -0.9f);
    EXPECT_EQ(f.valueLabels[k].y, valueY[k]);
    EXPECT_EQ(f.valueLabels[k].text, valueText[k]);
  }

  ASSERT_EQ(f.thicknessLabels.size(), 2u);
  // Middle of band 0: 0.9 + (-0.2) * 0.5 = 0.8. Middle of band 1 is reached by adding half of each
  // band: 0.8 - 0.1 - 0.15 = 0.55.
  const float middle0 = static_cast<float>(0.9 + (-20.0 / 100) * 0.5);
  const float middle1 =
      static_cast<float>(middle0 + (-20.0) * 0.5 / 100 + (-30.0) * 0.5 / 100);
  EXPECT_FLOAT_EQ(middle0, 0.8f);
  EXPECT_FLOAT_EQ(middle1, 0.55f);
  EXPECT_EQ(f.thicknessLabels[0].x, 0.1f);
  EXPECT_EQ(f.thicknessLabels[0].y, middle0);
  // The text is the upper value less the lower, 100 - 80 = 20, to two decimals, then the upper
  // slice's name.
  EXPECT_EQ(f.thicknessLabels[0].text, "20.00, Sand");
  EXPECT_EQ(f.thicknessLabels[1].y, middle1);
  EXPECT_EQ(f.thicknessLabels[1].text, "30.00, Clay");
}

TEST(Frame, EdgeCasesOfTheColumn) {
  struct Case {
    const char* what;
    std::vector<double> z;
    std::vector<std::string> names;
    std::size_t bands;
    std::vector<std::string> values, thicknesses;
  };
  // Thickness is always upper less lower, so 10 over 30 gives -20, not 20. An empty name still
  // keeps the ", " before it.
  const Case cases[] = {
      {"one slice: a value label, no band", {42}, {"Only"}, 0, {"42.00"}, {}},
      {"two slices", {10, 4}, {"Upper", "Lower"}, 1, {"10.00", "4.00"},
       {"6.00, Upper"}},
      {"equal values: a band of no height", {5, 5}, {"A", "B"}, 1,
       {"5.00", "5.00"}, {"0.00, A"}},
      {"a rising value: a negative thickness", {10, 30}, {"A", "B"}, 1,
       {"10.00", "30.00"}, {"-20.00, A"}},
      {"an empty name", {3, 1}, {"", "B"}, 1, {"3.00", "1.00"}, {"2.00, "}},
      {"small values keep their width", {0.5, -0.25}, {"A", "B"}, 1,
       {"0.50", "-0.25"}, {"0.75, A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Frame f = layout(c.z, 10, c.names);
    EXPECT_EQ(f.bands.size(), c.bands);
    std::vector<std::string> values, thicknesses;
    for (const Label& l : f.valueLabels) values.push_back(l.text);
    for (const Label& l : f.thicknessLabels) thicknesses.push_back(l.text);
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(thicknesses, c.thicknesses);
    // Whatever the values, the first value label sits at the panel's 0.9.
    EXPECT_EQ(f.valueLabels[0].y, static_cast<float>(0.9));
  }
}

// Depths place each boundary at -value: the column runs down from 0.9 as
// elevations do, its labels the depths as the grids hold them.
TEST(Frame, DepthsRunDownFromTheTopWithPositiveThicknesses) {
  struct Case {
    const char* what;
    std::vector<double> z;
    std::vector<float> boundaries;
    std::vector<std::string> values, thicknesses;
  };
  // In depth sense a depth d is placed as -d, so 1500 to 1540 steps by -40 / 100 = -0.4, while the
  // thickness label reads 1540 - 1500 = 40.
  const float top = static_cast<float>(0.9);
  // 0.9 -> 0.5 -> -0.1 at a scale of 100; 0.9 -> 1.0 where the next is 10 shallower.
  const Case cases[] = {
      {"depths growing down", {1500, 1540, 1600}, {top, step(top, -40, 100),
       step(step(top, -40, 100), -60, 100)}, {"1500.00", "1540.00", "1600.00"},
       {"40.00, Sand", "60.00, Clay"}},
      {"a shallower next surface: the band runs up", {1500, 1490}, {top, step(top, 10, 100)},
       {"1500.00", "1490.00"}, {"-10.00, Sand"}},
      {"negative depths (above the level)", {-20, 30}, {top, step(top, -50, 100)},
       {"-20.00", "30.00"}, {"50.00, Sand"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> names = {"Sand", "Clay", "Rock"};
    // Only as many names as slices are passed, from the front of the three.
    const Frame f = layout(c.z, 100, {names.begin(), names.begin() + c.z.size()},
                           ValueSense::depth);
    ASSERT_EQ(f.bands.size(), c.z.size() - 1);
    std::vector<std::string> values, thicknesses;
    for (std::size_t k = 0; k < c.z.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(f.valueLabels[k].y, c.boundaries[k]);
      values.push_back(f.valueLabels[k].text);
      if (k + 1 == c.z.size()) continue;
      EXPECT_EQ(f.bands[k].top, c.boundaries[k]);
      EXPECT_EQ(f.bands[k].bottom, c.boundaries[k + 1]);
      thicknesses.push_back(f.thicknessLabels[k].text);
    }
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(thicknesses, c.thicknesses);
  }
  EXPECT_FLOAT_EQ(step(top, -40, 100), 0.5f);
  EXPECT_FLOAT_EQ(step(top, 10, 100), 1.0f);
  // The thickness labels at the band middles, 0.7 and 0.2 as by hand.
  const Frame f = layout({1500, 1540, 1600}, 100, {"Sand", "Clay", "Rock"}, ValueSense::depth);
  // 0.9 - 0.2 = 0.7 for the first band, and 0.5 - 0.3 = 0.2 for the second.
  EXPECT_FLOAT_EQ(f.thicknessLabels[0].y, 0.7f);
  EXPECT_FLOAT_EQ(f.thicknessLabels[1].y, 0.2f);
}

TEST(Frame, EqualValuesStackTheirLabelsAndARisingBandRunsUp) {
  const Frame equal = layout({5, 5}, 10, {"A", "B"});
  // With 5 over 5 the step is 0, so both labels and both band edges share one y.
  EXPECT_EQ(equal.bands[0].top, equal.bands[0].bottom);
  EXPECT_EQ(equal.valueLabels[0].y, equal.valueLabels[1].y);

  // 0.9 + 5 / 10, within the panel's reach (2.9 would be held at 2).
  const Frame rising = layout({10, 15}, 10, {"A", "B"});
  EXPECT_GT(rising.bands[0].bottom, rising.bands[0].top);
  // The value rises by 5 at scale 10, so the bottom sits above the top: 0.9 + 0.5 = 1.4.
  EXPECT_FLOAT_EQ(rising.bands[0].bottom, 1.4f);
}

// Regression: a tiny scale or huge values gave bands and labels at inf and
// NaN (the SVG wrote height="inf"), and a column that went far off the
// panel and came back was drawn wherever the floats' rounding left it.
TEST(Frame, EveryPositionIsFiniteAndHeldJustBeyondThePanel) {
  struct Case {
    const char* what;
    std::vector<double> z;
    double scale;
    std::vector<float> boundaries, middles;  // n boundaries, n - 1 band middles
  };
  const float top = static_cast<float>(0.9);
  // The third boundary follows the unheld walk back from -9.1, not from the -2 it was drawn at.
  const float back = step(step(top, -100, 10), 100, 10);  // the walk: -9.1, then 0.9
  // In the far-off cases the boundary is expected back at the top's own 0.9, though a float walk
  // through 1e6 would round well away from it.
  const Case cases[] = {
      {"below the panel: held at -2", {100, 0}, 10, {top, -2}, {-2}},
      {"a scale of 1e-300", {100, 80, 50}, 1e-300, {top, -2, -2}, {-2, -2}},
      {"1e38 at a scale of 1e-3, beyond every float", {0, 1e38}, 1e-3, {top, 2}, {2}},
      {"the largest doubles, a step beyond every double", {DBL_MAX, -DBL_MAX}, 1, {top, -2},
       {-2}},
      // Steps of +inf then -inf: the last middle is the panel's 0.9 again.
      {"opposite steps beyond every double", {0, 1, -1}, 1e-310, {top, 2, -2}, {2, top}},
      {"off by 10 and back, within the walk's reach", {100, 0, 100}, 10, {top, -2, back},
       {-2, -2}},
      {"values of 1e38 and back", {1e38, -1e38, 1e38}, 1, {top, -2, top}, {-2, -2}},
      {"a million off and back", {100, -1e6, 100}, 1, {top, -2, top}, {-2, -2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> names(c.z.size(), "S");
    // Every slice gets the same name; only positions are checked here.
    const Frame f = layout(c.z, c.scale, names);
    ASSERT_EQ(f.bands.size(), c.z.size() - 1);
    ASSERT_EQ(f.valueLabels.size(), c.z.size());
    ASSERT_EQ(f.thicknessLabels.size(), c.z.size() - 1);
    for (std::size_t k = 0; k < c.z.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_FLOAT_EQ(f.valueLabels[k].y, c.boundaries[k]);
      if (k + 1 == c.z.size()) continue;
      EXPECT_FLOAT_EQ(f.bands[k].top, c.boundaries[k]);
      EXPECT_FLOAT_EQ(f.bands[k].bottom, c.boundaries[k + 1]);
      EXPECT_FLOAT_EQ(f.thicknessLabels[k].y, c.middles[k]);
    }
  }
}

// Regression: a blank drawn as its number (1e30 from an IRAP binary grid)
// put a band far off the window and a label of 31 digits.
TEST(Frame, ABlankSliceIsAGapLabelledBlank) {
  struct Case {
    const char* what;
    std::vector<double> z;
    ValueSense sense;
    std::vector<float> boundaries;   // each value label's y, by hand at scale 100
    std::vector<std::string> values;
    std::vector<std::size_t> bands;  // the slices whose band is drawn
    std::vector<std::string> thicknesses;
    std::vector<float> middles;
  };
  const float top = static_cast<float>(0.9);
  // A blank sits evenly between its valued neighbours: (0.9 + 0.4) / 2 = 0.65, with middles 0.775
  // and 0.525. Where it has only one neighbour it sits a line of 0.05 away: 0.85 below the top, or
  // 0.7 - 0.05 = 0.65 below the last value.
  const Case cases[] = {
      {"between two values: evenly between them, no band to or from it",
       {100, NAN, 50, 40}, ValueSense::elevation, {top, 0.65f, 0.4f, 0.3f},
       {"100.00", "blank", "50.00", "40.00"}, {2},
       {"blank, A", "blank, B", "10.00, C"}, {0.775f, 0.525f, 0.35f}},
      {"the first: a line above the column, which starts a line lower",
       {NAN, 80, 50}, ValueSense::elevation, {top, 0.85f, 0.55f},
       {"blank", "80.00", "50.00"}, {1}, {"blank, A", "30.00, B"}, {0.875f, 0.7f}},
      {"the last: a line below the column", {100, 80, INFINITY}, ValueSense::elevation,
       {top, 0.7f, 0.65f}, {"100.00", "80.00", "blank"}, {0}, {"20.00, A", "blank, B"},
       {0.8f, 0.675f}},
      {"every slice: a line each, no band", {NAN, NAN}, ValueSense::elevation, {top, 0.85f},
       {"blank", "blank"}, {}, {"blank, A"}, {0.875f}},
      {"depths: the gap runs down as the column does", {1500, NAN, 1540},
       ValueSense::depth, {top, 0.7f, 0.5f}, {"1500.00", "blank", "1540.00"}, {},
       {"blank, A", "blank, B"}, {0.8f, 0.6f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> names = {"A", "B", "C", "D"};
    // Scale 100, so each unit of value is 0.01 on the panel.
    const Frame f = layout(c.z, 100, {names.begin(), names.begin() + c.z.size()}, c.sense);
    ASSERT_EQ(f.valueLabels.size(), c.z.size());
    ASSERT_EQ(f.thicknessLabels.size(), c.z.size() - 1);
    for (std::size_t k = 0; k < c.z.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_FLOAT_EQ(f.valueLabels[k].y, c.boundaries[k]);
      EXPECT_EQ(f.valueLabels[k].text, c.values[k]);
      if (k + 1 == c.z.size()) continue;
      EXPECT_EQ(f.thicknessLabels[k].text, c.thicknesses[k]);
      EXPECT_FLOAT_EQ(f.thicknessLabels[k].y, c.middles[k]);
    }
    // Only bands whose two ends are both valued are drawn, so c.bands maps each drawn band to its
    // upper slice's index.
    ASSERT_EQ(f.bands.size(), c.bands.size());
    for (std::size_t i = 0; i < c.bands.size(); ++i) {
      EXPECT_FLOAT_EQ(f.bands[i].top, c.boundaries[c.bands[i]]);
      EXPECT_FLOAT_EQ(f.bands[i].bottom, c.boundaries[c.bands[i] + 1]);
    }
  }
}

// Each format's blank, and a NaN, is NaN to the frame; a value is kept as
// the grid holds it.
TEST(Frame, DrawnValuesAreNaNWhereTheSliceIsBlank) {
  LocationColumn column;
  // Each pair is a value and its slice's blank flag. Flagged values, whatever their number, must
  // come back as NaN, and unflagged ones unchanged, including -999.25.
  for (const auto& [value, blank] : std::vector<std::pair<double, bool>>{
           {1547.2, false}, {1e30, true}, {9999900, true}, {-999.25, false}, {NAN, true}}) {
    SliceAt slice;
    slice.value = value;
    slice.blank = blank;
    column.slices.push_back(slice);
  }
  const std::vector<double> drawn = drawnValues(column);
  ASSERT_EQ(drawn.size(), 5u);
  EXPECT_EQ(drawn[0], 1547.2);
  EXPECT_TRUE(std::isnan(drawn[1]));
  EXPECT_TRUE(std::isnan(drawn[2]));
  EXPECT_EQ(drawn[3], -999.25);
  EXPECT_TRUE(std::isnan(drawn[4]));
}

TEST(Frame, AColumnItCannotPlaceIsRefused) {
  struct Case {
    const char* what;
    std::vector<double> z;
    double scale;
    const char* message;
  };
  // The refusal quotes the scale as printed, so an infinite scale appears as "inf".
  const Case cases[] = {
      {"a scale of 0", {100, 80, 50}, 0,
       "the vertical scale must be a finite number other than 0, found 0: the column "
       "cannot be drawn"},
      {"an infinite scale", {100, 80, 50}, INFINITY,
       "the vertical scale must be a finite number other than 0, found inf: the column "
       "cannot be drawn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectRefusal([&] { layout(c.z, c.scale, {"A", "B", "C"}); }, "", 0, c.message);
  }
  // From a project: the location, the slice and its grid.
  Project p;
  p.path = "p.prj";
  // The last field of each slice is the line it is listed on in p.prj, which the refusal cites.
  p.slices = {{"Top", "top.grd", {1, 2, 3}, 2}, {"Base", "base.grd", {1, 2, 3}, 3}};
  p.verticalScale = 10;
  // Given raw values at location (5, 7), this overload refuses the NaN in slice 1 instead of
  // drawing a gap. It names that slice's grid, base.grd, as the file.
  expectRefusal([&] { layoutFrame(p, {5, 7}, {100, NAN}); }, "base.grd", 0,
                "the value at (5, 7) is nan, not a finite number, so the column cannot be "
                "drawn (slice 1 'Base', listed on line 3 of p.prj)");
}

}  // namespace
}  // namespace borehole
