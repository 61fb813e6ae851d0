#include "model/ties/tops_residuals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "support/expect_refusal.h"
#include "support/path_fixtures.h"

namespace borehole {
namespace {

constexpr auto none = std::nullopt;

// Both none, or both values within rounding of each other (the path's
// interpolation rounds).
void expectNear(const std::optional<double>& actual, const std::optional<double>& expected,
                const char* what) {
  SCOPED_TRACE(what);
  ASSERT_EQ(actual.has_value(), expected.has_value());
  if (expected) {
    EXPECT_NEAR(*actual, *expected, 1e-9);
  }
}

Project twoSlices(const std::string& top = "Top", const std::string& base = "Base") {
  Project p;
  p.path = "p.prj";
  p.slices = {{top, "top.grd", {}, 2}, {base, "base.grd", {}, 3}};
  return p;
}

TEST(SliceNames, MatchASurfaceTrimmedAndInAnyCase) {
  const Project project = twoSlices("Top Sand", " Base ");
  const SliceNames names(project);
  struct Case {
    const char* surface;
    int slice;
  };
  const Case cases[] = {
      {"Top Sand", 0},
      {"top sand", 0},       // case alone
      {"  TOP SAND\t", 0},   // blanks around, and case
      {"base", 1},           // the slice's own name has blanks around it
      {"Top  Sand", -1},     // blanks inside count
      {"Top Sandstone", -1},
      {"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.surface + "'");
    EXPECT_EQ(names.find(c.surface), c.slice);
  }
}

TEST(SliceNames, TakeTheFirstOfSlicesNamedAlike) {
  const Project project = twoSlices("Top", "TOP");
  EXPECT_EQ(SliceNames(project).find("top"), 0);
}

// A well straight down from TVDSS -25 at MD 0 to 175 at MD 200, then
// sideways to MD 300 (still at TVDSS 175), with a datum at 25.
WellPath bentWell() {
  WellPath w = straightPath({{0, 0, 0, -25}, {200, 0, 0, 175}, {300, 100, 0, 175}});
  w.name = "W";
  w.datum = 25;
  return w;
}

WellRecord pick(int slice, double md, double z, bool down = true) {
  WellRecord r;
  r.slice = slice;
  r.md = md;
  r.z = z;
  r.down = down;
  return r;
}

WellRecord noPick(int slice, WellStatus status) {
  WellRecord r;
  r.slice = slice;
  r.status = status;
  return r;
}

ObservedTop top(std::optional<double> md, std::optional<double> depth,
                TopDepth from = TopDepth::tvdss) {
  ObservedTop t;
  t.well = "W";
  t.surface = "Top";
  t.md = md;
  t.depth = depth;
  t.depthFrom = depth ? from : TopDepth::none;
  t.line = 7;
  return t;
}

TEST(TopResidual, TakesTheNearestPickAndTheDifferencesWorkedByHand) {
  // Grids of depths: a pick's TVDSS is its z. Slice 0 crossed down at MD
  // 100 (TVDSS 75) and at MD 160 (TVDSS 135), up at MD 140 (TVDSS 115).
  const std::vector<WellRecord> records = {pick(0, 100, 75), pick(0, 140, 115, false),
                                           pick(0, 160, 135), noPick(1, WellStatus::below)};
  struct Case {
    const char* what;
    ObservedTop top;
    int slice;
    std::optional<double> obsTvdss, modelMd, modelTvdss, dz, dmd;
    WellStatus status;
  };
  const Case cases[] = {
      // MD 110 lies at TVDSS 85 on the path; the down pick at MD 100 is
      // nearer than the one at 160: dz 75 - 85, dmd 100 - 110.
      {"by MD, TVDSS from the path", top(110, none), 0, 85, 100, 75, -10, -10, WellStatus::ok},
      // MD 145: the up pick at 140 is nearest of all, but a down pick is taken.
      {"down picks before up ones", top(145, none), 0, 120, 160, 135, 15, 15, WellStatus::ok},
      // MD 130 lies as near the pick at 100 as... 30 from 100, 30 from 160: the first.
      {"the first of two as near", top(130, none), 0, 105, 100, 75, -30, -30, WellStatus::ok},
      // The table's TVDSS is kept though the path would give 85 at MD 110.
      {"MD and TVDSS both as given", top(110, 90), 0, 90, 100, 75, -15, -10, WellStatus::ok},
      // TVDSS 130 alone: nearest by TVDSS is the pick at 135 (MD 160), though
      // no MD is there to compare.
      {"TVDSS alone, matched by TVDSS", top(none, 130), 0, 130, 160, 135, 5, none,
       WellStatus::ok},
      {"z, an elevation", top(none, -130, TopDepth::z), 0, 130, 160, 135, 5, none,
       WellStatus::ok},
      // TVD 105 below a datum at elevation 25: TVDSS 80.
      {"tvd below the datum", top(none, 105, TopDepth::tvd), 0, 80, 100, 75, -5, none,
       WellStatus::ok},
      // The model's slice 1 lies below the path: its status, no pick.
      {"no pick: the picks' status", top(250, none), 1, 175, none, none, none, none,
       WellStatus::below},
  };
  const WellPath well = bentWell();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TopResidual r = topResidual(c.top, 3, "tops.csv", c.slice, well, records,
                                      ValueSense::depth);
    EXPECT_EQ(r.top, 3u);
    EXPECT_EQ(r.slice, c.slice);
    EXPECT_EQ(r.observedMd, c.top.md);
    expectNear(r.observedTvdss, c.obsTvdss, "observed TVDSS");
    EXPECT_EQ(r.modelMd, c.modelMd);
    EXPECT_EQ(r.modelTvdss, c.modelTvdss);
    expectNear(r.dz, c.dz, "dz");
    EXPECT_EQ(r.dmd, c.dmd);
    EXPECT_EQ(r.status, c.status);
  }
}

TEST(TopResidual, UpPicksCountWhenNoneIsDownAndElevationsAreNegated) {
  // Grids of elevations: a pick at z -75 lies at TVDSS 75.
  const std::vector<WellRecord> records = {pick(0, 100, -75, false), pick(0, 160, -135, false)};
  const TopResidual r =
      topResidual(top(150, none), 0, "tops.csv", 0, bentWell(), records, ValueSense::elevation);
  EXPECT_EQ(r.modelMd, 160);
  EXPECT_EQ(r.modelTvdss, 135);
  expectNear(r.dz, 135 - 125, "dz");
  EXPECT_EQ(r.status, WellStatus::ok);
}

TEST(TopResidual, RefusesATopWhoseTvdssCannotBeKnown) {
  WellPath noDatum = bentWell();
  noDatum.datum.reset();
  struct Case {
    const char* what;
    ObservedTop top;
    const WellPath& well;
    const char* message;
  };
  const WellPath bent = bentWell();
  const Case cases[] = {
      {"an MD beyond the path's end", top(300.5, none), bent,
       "the top of Top lies at MD 300.5, beyond well W's path (MD 0 to 300): its TVDSS cannot "
       "be known"},
      {"a tvd without a datum", top(none, 105, TopDepth::tvd), noDatum,
       "the top of Top gives a tvd, but well W has no datum to measure it from: give its "
       "tvdss, z or md"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectRefusal([&] { topResidual(c.top, 0, "tops.csv", 0, c.well, {}, ValueSense::depth); },
                  "tops.csv", 7, c.message);
  }
}

TEST(TopsMatch, TalliesEachSliceAndWarnsOnceOfEachUnknownName) {
  const Project project = twoSlices();
  ObservedTops tops{"tops.csv", {}};
  const auto add = [&tops](const char* well, const char* surface, double md, int line) {
    ObservedTop t;
    t.well = well;
    t.surface = surface;
    t.md = md;
    t.line = line;
    tops.tops.push_back(t);
  };
  add("W", "top", 110, 2);     // dz -10 (pick at MD 100, TVDSS 75; the path 85)
  add("W", "Nope", 1, 3);      // no slice
  add("W", " TOP ", 170, 4);   // dz -10 (pick at MD 160, TVDSS 135; the path 145)
  add("X", "Base", 1, 5);      // no well of the run
  add("W", "NOPE", 1, 6);      // the same unknown surface, in another case
  add("X", "Top", 1, 7);       // the same unknown well
  add("W", "Base", 250, 8);    // no pick
  TopsMatch match(tops, project);

  const auto surfaces = match.unknownSurfaces();
  ASSERT_EQ(surfaces.size(), 1u);
  EXPECT_EQ(surfaces[0].text(),
            "tops.csv:3: surface 'Nope' is no slice of p.prj (its slices: Top, Base): its 2 "
            "tops are left out");

  const std::vector<WellRecord> records = {pick(0, 100, 75), pick(0, 160, 135),
                                           noPick(1, WellStatus::below)};
  const auto residuals = match.residuals(bentWell(), records, ValueSense::depth);
  ASSERT_EQ(residuals.size(), 3u);
  EXPECT_EQ(residuals[0].top, 0u);
  EXPECT_EQ(residuals[1].top, 2u);
  EXPECT_EQ(residuals[2].top, 6u);
  // MD 170 lies at TVDSS 145 on the path: dz 135 - 145.
  expectNear(residuals[1].dz, -10, "dz");

  const auto wells = match.finish();
  ASSERT_EQ(wells.size(), 1u);
  EXPECT_EQ(wells[0].text(),
            "tops.csv:5: well 'X' is none of the run's wells (W): its 2 tops are left out");

  struct Row {
    const char* what;
    const TopsTally& tally;
    std::size_t tops, matched, noPick, unknownWell;
    std::optional<double> mean, rms;
  };
  const Row rows[] = {
      {"Top", match.slice(0), 3, 2, 0, 1, -10, 10},
      {"Base", match.slice(1), 2, 0, 1, 1, none, none},
      {"all", match.all(), 7, 2, 1, 2, -10, 10},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.tally.tops, r.tops);
    EXPECT_EQ(r.tally.matched, r.matched);
    EXPECT_EQ(r.tally.noPick, r.noPick);
    EXPECT_EQ(r.tally.unknownWell, r.unknownWell);
    expectNear(r.tally.meanDz(), r.mean, "mean");
    expectNear(r.tally.rmsDz(), r.rms, "rms");
  }
  EXPECT_EQ(match.unknownSurface(), 2u);
}

TEST(TopsTally, MeanRmsAndTheLargestDifferenceWorkedByHand) {
  // dz 3, -4, 4, 0: mean 3/4, RMS sqrt(41/4); the largest |dz| is 4, first
  // at well B (C's 4 is only as large).
  TopsTally t;
  const char* wells[] = {"A", "B", "C", "D"};
  const double dzs[] = {3, -4, 4, 0};
  for (int i = 0; i < 4; ++i) {
    TopResidual r;
    r.dz = dzs[i];
    t.add(r, wells[i]);
  }
  TopResidual without;
  t.add(without, "E");
  EXPECT_EQ(t.matched, 4u);
  EXPECT_EQ(t.noPick, 1u);
  EXPECT_EQ(t.meanDz(), 0.75);
  EXPECT_DOUBLE_EQ(*t.rmsDz(), std::sqrt(41.0 / 4));
  EXPECT_EQ(t.maxAbsDz, 4);
  EXPECT_EQ(t.maxAbsDzWell, "B");
}

}  // namespace
}  // namespace borehole
