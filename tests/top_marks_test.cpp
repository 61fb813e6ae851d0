#include "frame/top_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/path_fixtures.h"

namespace borehole {
namespace {

// A picture of one pixel per unit: distance 0 ... 100 across, TVDSS 0 ...
// 100 down from the plot's top at (10, 20).
SectionFrame unitFrame() {
  SectionFrame f;
  f.plot = {10, 20, 110, 120};
  f.length = 100;
  f.sense = ValueSense::depth;
  f.valueLow = 0;
  f.valueHigh = 100;
  return f;
}

TEST(TopMarks, TickTheObservedTopOnThePathWithTheModelsDz) {
  // East from (0, 0) at TVDSS 0 to (60, 0) at TVDSS 80: MD 100 in all, a
  // point at MD m lies 0.6 m along the line, 0.8 m down.
  WellPath well = straightPath({{0, 0, 0, 0}, {100, 60, 0, 80}});
  Project project;
  project.slices = {{"Top", "t.grd", {}, 2}, {"Base", "b.grd", {}, 3}};
  const auto residual = [](int slice, std::optional<double> md, std::optional<double> tvdss,
                           std::optional<double> modelMd, std::optional<double> dz,
                           WellStatus status) {
    TopResidual r;
    r.slice = slice;
    r.observedMd = md;
    r.observedTvdss = tvdss;
    r.modelMd = modelMd;
    r.dz = dz;
    r.status = status;
    return r;
  };
  const std::vector<TopResidual> residuals = {
      // MD 50: 30 along, TVDSS 40.
      residual(0, 50, 40, 55, 4, WellStatus::ok),
      // TVDSS 30 alone, beside the model's pick at MD 25 (15 along).
      residual(0, std::nullopt, 30, 25, -10, WellStatus::ok),
      // MD 75 (45 along, TVDSS 60), no pick: the slice and why.
      residual(1, 75, 60, std::nullopt, std::nullopt, WellStatus::below),
      // TVDSS alone and no pick: no place on the path.
      residual(1, std::nullopt, 60, std::nullopt, std::nullopt, WellStatus::above),
  };
  const auto marks = layoutTopMarks(unitFrame(), well, residuals, project, ValueSense::depth);
  struct Expected {
    double x, y;
    const char* words;
  };
  const Expected expected[] = {
      {40, 60, "dz +4.00"}, {25, 50, "dz -10.00"}, {55, 80, "Base below"}};
  ASSERT_EQ(marks.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].words);
    const TopMark& m = marks[i];
    EXPECT_NEAR(m.from.x, expected[i].x - 6, 1e-9);
    EXPECT_NEAR(m.to.x, expected[i].x + 6, 1e-9);
    EXPECT_NEAR(m.from.y, expected[i].y, 1e-9);
    EXPECT_NEAR(m.to.y, expected[i].y, 1e-9);
    EXPECT_EQ(m.label.text, expected[i].words);
    EXPECT_EQ(m.label.anchor, Anchor::end);
    EXPECT_LT(m.label.x, m.from.x);
  }
}

TEST(TopMarks, ElevationsRunUpThePicture) {
  // Grids of elevations: the axis runs from -100 at the plot's bottom to 0
  // at its top; TVDSS 40 is elevation -40, 40 pixels below the top.
  SectionFrame f = unitFrame();
  f.sense = ValueSense::elevation;
  f.valueLow = -100;
  f.valueHigh = 0;
  const WellPath well = straightPath({{0, 0, 0, 0}, {100, 60, 0, 80}});
  Project project;
  project.slices = {{"Top", "t.grd", {}, 2}};
  TopResidual r;
  r.observedMd = 50;
  r.observedTvdss = 40;
  r.dz = 0.5;
  const auto marks = layoutTopMarks(f, well, {r}, project, ValueSense::elevation);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_NEAR(marks[0].from.y, 60, 1e-9);
  EXPECT_EQ(marks[0].label.text, "dz +0.50");
}

}  // namespace
}  // namespace borehole
