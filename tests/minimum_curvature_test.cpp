#include "sites/wells/minimum_curvature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sites/well_path.h"

namespace borehole {
namespace {

const double kPi = std::acos(-1.0);

void expectRelative(double actual, double expected, double tolerance) {
  EXPECT_NEAR(actual, expected, tolerance * std::max(1.0, std::abs(expected)));
}

TEST(MinimumCurvature, RatioFactorIsTwoOverTheDoglegTimesTanOfItsHalf) {
  struct Case {
    double dogleg;
    double expected;
  };
  const Case cases[] = {
      {0, 1},
      // The small-angle branch: 1 + d^2/12 + d^4/120.
      {1e-4, 1 + 1e-8 / 12},
      {0.999e-3, 1 + 0.999e-3 * 0.999e-3 / 12 + std::pow(0.999e-3, 4) / 120},
      {1.001e-3, 1 + 1.001e-3 * 1.001e-3 / 12 + std::pow(1.001e-3, 4) / 120},
      {kPi / 2, 4 / kPi},           // tan(pi/4) = 1
      {2 * kPi / 3, 3 * std::sqrt(3.0) / kPi},  // tan(pi/3) = sqrt 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dogleg);
    EXPECT_NEAR(ratioFactor(c.dogleg), c.expected, 1e-15);
  }
  EXPECT_EQ(ratioFactor(0), 1.0);
}

TEST(MinimumCurvature, DoglegKeepsItsDigitsForATinyTurn) {
  struct Case {
    double inc1, azi1, inc2, azi2;
    double expected;  // radians
  };
  const Case cases[] = {
      // An arc cosine would give 0 or a few digits here.
      {0, 0, 1e-6, 0, 1e-6 * kPi / 180},
      {30, 10, 30, 10, 0},
      {90, 0, 90, 90, kPi / 2},
      {45, 0, 45, 180, kPi / 2},
      {0, 0, 180, 0, kPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.inc2) + " " + std::to_string(c.azi2));
    expectRelative(doglegAngle(directionOf(c.inc1, c.azi1), directionOf(c.inc2, c.azi2)),
                   c.expected, 1e-12);
  }
}

// A build from vertical to horizontal at a constant rate, radius R, at
// azimuth 45: stations every 10 m of MD, inclination 3 degrees more each,
// 90 at MD 300 = pi R / 2.
std::string buildSurvey() {
  std::string text = "well,md,inc,azi\n";
  for (int k = 0; k <= 30; ++k) {
    text += "B," + std::to_string(10 * k) + "," + std::to_string(3 * k) + ",45\n";
  }
  return text;
}

TEST(MinimumCurvature, ABuildAtAConstantRateFollowsItsCircle) {
  const double r = 600 / kPi;
  const WellHeads heads = readHeads("well,x,y,kb\nB,0,0,0\n", "heads.csv");
  const auto wells = readWells(buildSurvey(), "build.csv", &heads);
  ASSERT_EQ(wells.size(), 1u);
  const WellPath& well = wells[0];
  ASSERT_TRUE(well.arcs);
  ASSERT_EQ(well.stations.size(), 31u);
  const Station& end = well.stations.back();
  expectRelative(end.tvdss, r, 1e-9);
  expectRelative(end.x, r / std::sqrt(2.0), 1e-9);
  expectRelative(end.y, r / std::sqrt(2.0), 1e-9);

  // Between stations as at them: TVD R sin a, reach R (1 - cos a), a = MD / R.
  for (const double md : {0.0, 3.0, 10.0, 15.0, 123.4, 295.0, 299.99, 300.0}) {
    SCOPED_TRACE(md);
    const PathPoint p = well.at(md);
    const double a = md / r;
    EXPECT_EQ(p.md, md);
    expectRelative(p.tvdss, r * std::sin(a), 1e-9);
    expectRelative(p.x, r * (1 - std::cos(a)) / std::sqrt(2.0), 1e-9);
    expectRelative(p.y, r * (1 - std::cos(a)) / std::sqrt(2.0), 1e-9);
  }
}

TEST(MinimumCurvature, AStraightInclinedHoldStaysOnItsLine) {
  // Inclination 30, azimuth 120 (also written 480 and -240): each metre of
  // MD goes cos 30 down, sin 30 sin 120 east and sin 30 cos 120 north.
  const WellHeads heads =
      readHeads("well,x,y,kb\nH,100,200,10\nH2,100,200,10\nH3,100,200,10\n", "heads.csv");
  const auto wells = readWells(
      "well,md,inc,azi\nH,0,30,120\nH,100,30,120\nH,250,30,120\n"
      "H2,0,30,480\nH2,100,30,480\nH2,250,30,480\nH3,0,30,-240\nH3,100,30,-240\nH3,250,30,-240\n",
      "hold.csv", &heads);
  ASSERT_EQ(wells.size(), 3u);
  const double down = std::sqrt(3.0) / 2, east = 0.5 * std::sqrt(3.0) / 2, north = -0.25;
  for (const WellPath& well : wells) {
    SCOPED_TRACE(well.name);
    EXPECT_FALSE(well.tiedIn);
    EXPECT_EQ(well.stations[1].azimuth, 120);
    for (const double md : {0.0, 40.0, 100.0, 175.0, 250.0}) {
      SCOPED_TRACE(md);
      const PathPoint p = well.at(md);
      EXPECT_NEAR(p.x, 100 + md * east, 1e-12);
      EXPECT_NEAR(p.y, 200 + md * north, 1e-12);
      EXPECT_NEAR(p.tvdss, -10 + md * down, 1e-12);
    }
  }
}

TEST(MinimumCurvature, ASurveyBelowTheDatumIsTiedInVerticallyAtMdZero) {
  // From vertical at MD 0 to inclination 20 east at MD 100: an arc of
  // radius 100 / (20 degrees in radians).
  const WellHeads heads = readHeads("well,x,y,kb\nT,0,0,50\n", "heads.csv");
  const auto wells =
      readWells("well,md,inc,azi\nT,100,20,90\nT,200,20,90\n", "tie.csv", &heads);
  ASSERT_EQ(wells.size(), 1u);
  const WellPath& well = wells[0];
  EXPECT_TRUE(well.tiedIn);
  ASSERT_EQ(well.stations.size(), 3u);
  const Station& tie = well.stations[0];
  EXPECT_EQ(tie.md, 0);
  EXPECT_EQ(tie.inclination, 0);
  EXPECT_EQ(tie.line, 0);
  EXPECT_EQ(tie.x, 0);
  EXPECT_EQ(tie.tvdss, -50);
  const double a = 20 * kPi / 180, r = 100 / a;
  const Station& first = well.stations[1];
  EXPECT_EQ(first.line, 2);
  expectRelative(first.tvdss, -50 + r * std::sin(a), 1e-12);
  expectRelative(first.x, r * (1 - std::cos(a)), 1e-12);
  EXPECT_NEAR(first.y, 0, 1e-12);
  const PathPoint half = well.at(50);
  expectRelative(half.tvdss, -50 + r * std::sin(a / 2), 1e-12);
  expectRelative(half.x, r * (1 - std::cos(a / 2)), 1e-12);
  ASSERT_TRUE(well.tvdBelowDatum(half));
  expectRelative(*well.tvdBelowDatum(half), r * std::sin(a / 2), 1e-12);
}

TEST(WellPath, FindsTheSegmentOfAnMdTheLowerOneAtAStation) {
  WellPath well;
  for (const double md : {0.0, 10.0, 20.0, 35.0}) {
    Station s;
    s.md = md;
    s.tvdss = md;
    well.stations.push_back(s);
  }
  struct Case {
    double md;
    std::size_t segment;
    double tvdss;  // where at() puts it, clamped to the path
  };
  const Case cases[] = {{-5, 0, 0}, {0, 0, 0}, {5, 0, 5},      {10, 1, 10},
                        {19.5, 1, 19.5}, {20, 2, 20}, {35, 2, 35}, {40, 2, 35}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.md);
    EXPECT_EQ(well.segmentAt(c.md), c.segment);
    EXPECT_EQ(well.at(c.md).tvdss, c.tvdss);
  }
}

}  // namespace
}  // namespace borehole
