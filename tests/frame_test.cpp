#include "frame/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace borehole {
namespace {

Frame layout(const std::vector<double>& z, double scale,
             const std::vector<std::string>& names) {
  const std::vector<float> red(z.size(), 0.25f), green(z.size(), 0.5f),
      blue(z.size(), 1.0f);
  return layoutFrame(static_cast<int>(z.size()), z, scale, red, green, blue,
                     names);
}

// The positions the single-precision walk gives: each increment in double,
// each position stored as a float.
float step(float y, double dz, double scale) {
  return static_cast<float>(y + dz / scale);
}

TEST(Frame, WorkedExampleOfThreeSlices) {
  const Frame f = layout({100, 80, 50}, 100, {"Sand", "Clay", "Rock"});
  const float y0 = static_cast<float>(0.9);
  const float y1 = step(y0, -20, 100);
  const float y2 = step(y1, -30, 100);
  // By hand: 0.9 -> 0.7 -> 0.4, to single precision.
  EXPECT_FLOAT_EQ(y1, 0.7f);
  EXPECT_FLOAT_EQ(y2, 0.4f);

  ASSERT_EQ(f.bands.size(), 2u);
  EXPECT_EQ(f.bands[0].top, y0);
  EXPECT_EQ(f.bands[0].bottom, y1);
  EXPECT_EQ(f.bands[1].top, y1);  // band 1 starts exactly where band 0 ends
  EXPECT_EQ(f.bands[1].bottom, y2);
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
  const float middle0 = static_cast<float>(0.9 + (-20.0 / 100) * 0.5);
  const float middle1 =
      static_cast<float>(middle0 + (-20.0) * 0.5 / 100 + (-30.0) * 0.5 / 100);
  EXPECT_FLOAT_EQ(middle0, 0.8f);
  EXPECT_FLOAT_EQ(middle1, 0.55f);
  EXPECT_EQ(f.thicknessLabels[0].x, 0.1f);
  EXPECT_EQ(f.thicknessLabels[0].y, middle0);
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
    EXPECT_EQ(f.valueLabels[0].y, static_cast<float>(0.9));
  }
}

TEST(Frame, EqualValuesStackTheirLabelsAndARisingBandRunsUp) {
  const Frame equal = layout({5, 5}, 10, {"A", "B"});
  EXPECT_EQ(equal.bands[0].top, equal.bands[0].bottom);
  EXPECT_EQ(equal.valueLabels[0].y, equal.valueLabels[1].y);

  const Frame rising = layout({10, 30}, 10, {"A", "B"});
  EXPECT_GT(rising.bands[0].bottom, rising.bands[0].top);
  EXPECT_FLOAT_EQ(rising.bands[0].bottom, 2.9f);
}

}  // namespace
}  // namespace borehole
