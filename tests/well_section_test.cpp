#include "frame/well_section.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/path_fixtures.h"

namespace borehole {
namespace {

// At 1000 x 500 the plot spans X 72...820 and Y 52...444.
constexpr double kLeft = 72, kRight = 820, kTop = 52, kBottom = 444;

// wells/flat.prj: Top at 100 and Base at 200 everywhere over X 990 ... 1040,
// Y 1990 ... 2020. The well's stations (MD, X, Y, TVDSS): (0, 1000, 2000,
// 50), (100, 1030, 2000, 150), (200, 1030, 2020, 250): its line runs 30
// east, then 20 north, 50 in all; it meets Top at MD 50 (15 along the
// line) and Base at MD 150 (40 along it).
WellPath throughTheFlats() {
  return straightPath({{0, 1000, 2000, 50}, {100, 1030, 2000, 150}, {200, 1030, 2020, 250}});
}

std::vector<WellRecord> itsPicks() {
  WellRecord top, base, none;
  top.slice = 0;
  top.md = 50;
  base.slice = 1;
  base.md = 150;
  none.slice = 1;
  none.status = WellStatus::above;  // not drawn
  return {top, base, none};
}

TEST(WellSection, ThePathAndItsPicksStandAtTvdssOnADepthAxisAndAtElevationOtherwise) {
  // The values drawn, 100 and 200, with 5% of their range each side: the
  // axis runs 95 ... 205, down the plot for depths and up it for
  // elevations, where the path stands at -TVDSS. The grid's node spacings
  // are 25 and 15: the line runs two of the larger, 50, beyond each end of
  // the 50 of the trace, and a length d along the trace lies at X 72 + (50
  // + d) * 748 / 150.
  const Project project = loadProject("wells/flat.prj");
  const WellPath well = throughTheFlats();
  const std::vector<SectionSample> samples = wellSamples(well, 11, 25);
  std::vector<Location> at;
  for (const SectionSample& s : samples) at.push_back(s.at);
  const Borehole borehole = readBorehole(project, at);
  const double perValue = (kBottom - kTop) / 110;
  struct Case {
    const char* what;
    ValueSense sense;
    double (*y)(double tvdss, double perValue);
  };
  const Case cases[] = {
      {"depth", ValueSense::depth,
       [](double tvdss, double per) { return kTop + (tvdss - 95) * per; }},
      {"elevation", ValueSense::elevation,
       [](double tvdss, double per) { return kTop + (205 + tvdss) * per; }},
  };
  auto x = [](double along) { return kLeft + (50 + along) * (kRight - kLeft) / 150; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WellSectionFrame f =
        layoutWellSection(project, well, itsPicks(), borehole, samples, 1000, 500, c.sense);
    const SectionFrame& s = f.section;
    ASSERT_EQ(s.plot.left, kLeft);
    ASSERT_EQ(s.plot.top, kTop);
    ASSERT_EQ(s.plot.right, kRight);
    ASSERT_EQ(s.plot.bottom, kBottom);
    ASSERT_NEAR(s.valueLow, 95, 1e-9);
    ASSERT_NEAR(s.valueHigh, 205, 1e-9);
    EXPECT_EQ(s.title.text, "wells/flat.prj: well W along its path");
    EXPECT_EQ(s.distanceCaption.text, "distance along the well's trace");
    EXPECT_EQ(s.valueCaption.text, c.sense == ValueSense::depth ? "depth (TVDSS)" : "elevation");
    EXPECT_TRUE(s.vertices.empty());
    // Each station, beyond the axis where it falls beyond it.
    const Point path[] = {{x(0), c.y(50, perValue)}, {x(30), c.y(150, perValue)},
                          {x(50), c.y(250, perValue)}};
    ASSERT_EQ(f.path.size(), std::size(path));
    for (std::size_t i = 0; i < f.path.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(f.path[i].x, path[i].x, 1e-9);
      EXPECT_NEAR(f.path[i].y, path[i].y, 1e-9);
    }
    // The picks, halfway down each segment; the record without one has no
    // mark.
    ASSERT_EQ(f.picks.size(), 2u);
    const struct {
      double x, y;
      const char* words;
    } picks[] = {{x(15), c.y(100, perValue), "Top MD 50"}, {x(40), c.y(200, perValue), "Base MD 150"}};
    for (std::size_t i = 0; i < 2; ++i) {
      SCOPED_TRACE(picks[i].words);
      EXPECT_NEAR(f.picks[i].at.x, picks[i].x, 1e-9);
      EXPECT_NEAR(f.picks[i].at.y, picks[i].y, 1e-9);
      EXPECT_EQ(f.picks[i].words, picks[i].words);
    }
  }
  // On the depth axis the picks lie on their surfaces, inside the plot:
  // Top at 52 + 5 * 392 / 110, Base at 52 + 105 * 392 / 110.
  const WellSectionFrame depth = layoutWellSection(project, well, itsPicks(), borehole, samples,
                                                   1000, 500, ValueSense::depth);
  EXPECT_NEAR(depth.picks[0].at.y, 52 + 5 * 392.0 / 110, 1e-9);
  EXPECT_NEAR(depth.picks[1].at.y, 52 + 105 * 392.0 / 110, 1e-9);
  // Base's label stands beside it, 6 right and 4 up. Top's, so placed,
  // would cross the plot's top edge 18 pixels above the pick: it moves a
  // row (17) down, and a leader joins it to its pick.
  struct Label {
    double x, y;
    bool leader;
  };
  const Label labels[] = {{depth.picks[0].at.x + 6, depth.picks[0].at.y - 4 + 17, true},
                          {depth.picks[1].at.x + 6, depth.picks[1].at.y - 4, false}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(depth.picks[i].words);
    EXPECT_EQ(depth.picks[i].label.text, depth.picks[i].words);
    EXPECT_NEAR(depth.picks[i].label.x, labels[i].x, 1e-9);
    EXPECT_NEAR(depth.picks[i].label.y, labels[i].y, 1e-9);
    EXPECT_EQ(depth.picks[i].leader.size(), labels[i].leader ? 2u : 0u);
  }
}

}  // namespace
}  // namespace borehole
