// An ensemble: the list of realisations, each one's grid paths, the order
// statistics of a record over the realisations, a well's penetration and
// inversion, and the realisations handed on in the list's order whatever
// the thread count.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/ensemble/ensemble_reading.h"
#include "model/ensemble/ensemble_stats.h"
#include "model/ensemble/tops_spread.h"
#include "project/realisations.h"
#include "support/expect_refusal.h"

namespace borehole {
namespace {

TEST(Realisations, ListsNumbersAndRangesInTheOrderGiven) {
  struct Case {
    const char* list;
    std::vector<int> numbers;
  };
  const Case cases[] = {
      {"7", {7}},
      {"0-3", {0, 1, 2, 3}},
      {"0,3,7-9", {0, 3, 7, 8, 9}},
      {" 2 , 5 - 6 ", {2, 5, 6}},
      {"9,1", {9, 1}},  // the list's order, not sorted
      {"4-4", {4}},
      {"007", {7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(parseRealisations(c.list), c.numbers);
  }
}

TEST(Realisations, RefusesWhatNamesNoRealisationOnce) {
  const RefusalCase cases[] = {
      {"nothing", "", 0,
       "expected a realisation's number or a range A-B between commas, found nothing"},
      {"an empty item", "1,,2", 0,
       "expected a realisation's number or a range A-B between commas, found nothing"},
      {"a trailing comma", "1,", 0,
       "expected a realisation's number or a range A-B between commas, found nothing"},
      {"a word", "a", 0, "expected a realisation's number or a range A-B, found 'a'"},
      {"a sign", "-1", 0, "expected a realisation's number or a range A-B, found '-1'"},
      {"an open range", "3-", 0, "expected a realisation's number or a range A-B, found '3-'"},
      {"a backward range", "3-1", 0, "the range 3-1 runs backward: write it 1-3"},
      {"a repeat", "1,1", 0, "realisation 1 is named twice: each counts once in the statistics"},
      {"a repeat in a range", "0-2,2", 0,
       "realisation 2 is named twice: each counts once in the statistics"},
      {"ten digits", "1234567890", 0, "realisation 1234567890 is beyond the largest, 999999999"},
      {"too many", "0-999999999", 0, "the list names more than 1000000 realisations"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    expectRefusal([&] { parseRealisations(c.text); }, "", c.line, c.message);
  }
}

TEST(Realisations, ReplaceEveryFieldOfAPathAndNothingElse) {
  struct Case {
    const char* path;
    int realisation;
    const char* expected;
  };
  const Case cases[] = {
      {"realization-{r}/iter-0/share/results/maps/top.gri", 12,
       "realization-12/iter-0/share/results/maps/top.gri"},
      {"r{r}/top_{r}.grd", 3, "r3/top_3.grd"},
      {"plain.grd", 5, "plain.grd"},
      {"{R}/{ r}/{r", 5, "{R}/{ r}/{r"},  // only {r} as written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(realisationPath(c.path, c.realisation), c.expected);
  }
  Project project;
  project.slices = {{"Top", "a/{r}/top.grd", {}, 2}, {"Base", "base.grd", {}, 3}};
  EXPECT_TRUE(hasRealisationField(project));
  const Project second = realisationProject(project, 2);
  EXPECT_EQ(second.slices[0].gridPath, "a/2/top.grd");
  EXPECT_EQ(second.slices[1].gridPath, "base.grd");
  EXPECT_FALSE(hasRealisationField(second));
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Spread, FollowsTheLinearRuleBetweenOrderStatisticsWorkedByHand) {
  struct Case {
    const char* what;
    std::vector<double> values;
    Spread expected;
  };
  // Five realisations, sorted 10 20 40 70 110: p10 at h = 0.4 is 10 + 0.4 *
  // 10, p50 at h = 2 is 40, p90 at h = 3.6 is 70 + 0.6 * 40; the mean 50, the
  // squared deviations 1600 + 900 + 100 + 400 + 3600 = 6600 over 5.
  const Case cases[] = {
      {"five", {110, 10, 70, 20, 40}, {5, 50, std::sqrt(1320.0), 10, 14, 40, 94, 110}},
      // Four: h = 0.3, 1.5 (the middle of 20 and 70) and 2.7.
      {"four", {110, 10, 70, 20}, {4, 52.5, std::sqrt(1618.75), 10, 13, 45, 98, 110}},
      {"one", {7.5}, {1, 7.5, 0, 7.5, 7.5, 7.5, 7.5, 7.5}},
      {"NaNs left out", {kNaN, 3, kNaN, 1}, {2, 2, 1, 1, 1.2, 2, 2.8, 3}},
      // Equal values give that value exactly, though 3 * 0.1 / 3 is not 0.1.
      {"equal", {0.1, 0.1, 0.1}, {3, 0.1, 0, 0.1, 0.1, 0.1, 0.1, 0.1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> values = c.values;
    const auto s = spreadOf(values);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->n, c.expected.n);
    EXPECT_DOUBLE_EQ(s->mean, c.expected.mean);
    EXPECT_DOUBLE_EQ(s->std, c.expected.std);
    EXPECT_DOUBLE_EQ(s->min, c.expected.min);
    EXPECT_DOUBLE_EQ(s->p10, c.expected.p10);
    EXPECT_DOUBLE_EQ(s->p50, c.expected.p50);
    EXPECT_DOUBLE_EQ(s->p90, c.expected.p90);
    EXPECT_DOUBLE_EQ(s->max, c.expected.max);
  }
  std::vector<double> equal = {0.1, 0.1, 0.1};
  const auto s = spreadOf(equal);
  EXPECT_EQ(s->mean, 0.1);  // exactly, not only nearly
  EXPECT_EQ(s->std, 0.0);
  std::vector<double> none = {kNaN, kNaN};
  EXPECT_FALSE(spreadOf(none));
}

// A vertical well from MD 0 at the sea to MD 300: TVDSS is its MD.
WellPath verticalWell() {
  WellPath well;
  well.name = "W";
  Station top, bottom;
  bottom.md = bottom.tvdss = 300;
  well.stations = {top, bottom};
  return well;
}

WellRecord downPick(int slice, double md) {
  WellRecord r;
  r.slice = slice;
  r.md = md;
  r.z = -md;
  return r;
}

WellRecord noPick(int slice, WellStatus status) {
  WellRecord r;
  r.slice = slice;
  r.status = status;
  return r;
}

TEST(WellEnsemble, CountsPenetrationsAndInversionsOfTheFirstDownPicks) {
  const WellPath well = verticalWell();
  WellEnsemble ensemble(1, 2, 4);
  // 0: both met in order; 1: slice 0 below slice 1 (inverted); 2: slice 0
  // lies below the well's end; 3: read, then dropped (a bad realisation).
  ensemble.set(0, 0, well, {downPick(0, 100), downPick(1, 200)});
  ensemble.set(1, 0, well, {downPick(1, 200), downPick(0, 250)});
  ensemble.set(2, 0, well, {downPick(1, 200), noPick(0, WellStatus::above)});
  ensemble.set(3, 0, well, {downPick(0, 10), downPick(1, 20)});
  ensemble.drop(3);
  const WellSpread top = ensemble.spreadAt(0, 0);
  EXPECT_EQ(top.n, 3u);
  EXPECT_DOUBLE_EQ(top.pPenetrated, 2.0 / 3);
  ASSERT_TRUE(top.md && top.tvdss && top.pInverted);
  EXPECT_EQ(top.md->n, 2u);
  EXPECT_DOUBLE_EQ(top.md->mean, 175);
  EXPECT_DOUBLE_EQ(top.md->p10, 115);
  EXPECT_DOUBLE_EQ(top.tvdss->p90, 235);
  EXPECT_DOUBLE_EQ(*top.pInverted, 1.0 / 3);
  const WellSpread base = ensemble.spreadAt(0, 1);
  EXPECT_DOUBLE_EQ(base.pPenetrated, 1);
  EXPECT_DOUBLE_EQ(base.md->std, 0);
  EXPECT_FALSE(base.pInverted);  // the last slice has no next one
}

TEST(WellEnsemble, TakesTheFirstDownPickAndNoUpPick) {
  const WellPath well = verticalWell();
  WellEnsemble ensemble(1, 1, 1);
  WellRecord up = downPick(0, 50);
  up.down = false;
  ensemble.set(0, 0, well, {up, downPick(0, 120), downPick(0, 80), downPick(0, 200)});
  const WellSpread s = ensemble.spreadAt(0, 0);
  ASSERT_TRUE(s.md);
  EXPECT_DOUBLE_EQ(s.md->mean, 80);
  EXPECT_DOUBLE_EQ(s.tvdss->mean, 80);  // the path's TVDSS at that MD
}

// Each case worked by hand: dz is the model's TVDSS less the observed, so
// the model's TVDSS in realisation r is observed + dz[r].
TEST(TopsEnsemble, SpreadsEachTopsDzAndTellsWhetherTheObservedLiesWithinP10ToP90) {
  struct Expected {
    double mean, std, p10, p50, p90, modelP10, modelP90;
  };
  struct Case {
    const char* name;
    double observed;
    std::vector<std::optional<double>> dz;  // per realisation; none: no pick
    std::optional<std::size_t> dropped;
    std::size_t n;
    std::optional<Expected> spread;
    std::optional<bool> within;
  };
  const Case cases[] = {
      // Sorted -140 -140 -140 10 160: p90 at h = 3.6, 10 + 0.6 * 150; the
      // observed 240 lies within the model's 100 to 340, but not within the
      // dz's -140 to 100.
      {"five picks", 240, {-140, 10, 160, -140, -140}, std::nullopt, 5,
       Expected{-50, 120, -140, -140, 100, 100, 340}, true},
      // The model's 100 to 340 again: 400 lies below its P90.
      {"below P90", 400, {-300, -150, 0, -300, -300}, std::nullopt, 5,
       Expected{-210, 120, -300, -300, -60, 100, 340}, false},
      // P10 = P90 = 200: both ends belong to the interval.
      {"at both ends", 200, {0, 0, 0, 0, 0}, std::nullopt, 5, Expected{0, 0, 0, 0, 0, 200, 200},
       true},
      {"above P10", 150, {50, 50, 50, 50, 50}, std::nullopt, 5,
       Expected{50, 0, 50, 50, 50, 200, 200}, false},
      // Realisation 2 has no pick and 4 is dropped: -20 10 40 left, p10 at
      // h = 0.2, -20 + 0.2 * 30; p90 at h = 1.8, 40 - 0.2 * 30; std the
      // root of 1800 / 3.
      {"a pick missing and one dropped", 100, {-20, 10, std::nullopt, 40, 1000}, 4, 3,
       Expected{10, std::sqrt(600.0), -14, 10, 34, 86, 134}, true},
      {"no pick", 30, {std::nullopt, std::nullopt, std::nullopt}, std::nullopt, 0, std::nullopt,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TopsEnsemble ensemble(2, c.dz.size());
    for (std::size_t r = 0; r < c.dz.size(); ++r) {
      TopResidual residual;
      residual.observedTvdss = c.observed;
      if (c.dz[r]) {
        residual.dz = *c.dz[r];
        residual.modelTvdss = c.observed + *c.dz[r];
      }
      ensemble.set(r, 1, residual);
      // The other top's picks lie far off: no spread takes another's.
      residual.dz = 1e6;
      residual.modelTvdss = 1e6;
      ensemble.set(r, 0, residual);
    }
    if (c.dropped) ensemble.drop(*c.dropped);
    const TopSpread s = ensemble.spreadAt(1, c.observed);
    EXPECT_EQ(s.n, c.n);
    EXPECT_EQ(s.within, c.within);
    ASSERT_EQ(s.dz.has_value(), c.spread.has_value());
    ASSERT_EQ(s.modelTvdss.has_value(), c.spread.has_value());
    if (!c.spread) continue;
    const Expected& e = *c.spread;
    EXPECT_NEAR(s.dz->mean, e.mean, 1e-9);
    EXPECT_NEAR(s.dz->std, e.std, 1e-9);
    EXPECT_NEAR(s.dz->p10, e.p10, 1e-9);
    EXPECT_NEAR(s.dz->p50, e.p50, 1e-9);
    EXPECT_NEAR(s.dz->p90, e.p90, 1e-9);
    EXPECT_NEAR(s.modelTvdss->p10, e.modelP10, 1e-9);
    EXPECT_NEAR(s.modelTvdss->p90, e.modelP90, 1e-9);
  }
}

TEST(SiteEnsemble, CountsStatusesAndLeavesDroppedRealisationsOut) {
  SiteEnsemble ensemble(1, 2, 3);
  const SliceReading ok{SliceStatus::ok, 10.0, 4.0, {}, {}};
  const SliceReading blank{SliceStatus::blank, std::nullopt, std::nullopt, {}, {}};
  const SliceReading outside{SliceStatus::outside, std::nullopt, std::nullopt, {}, {}};
  ensemble.set(0, 0, {ok, ok});
  ensemble.set(1, 0, {ok, blank});
  ensemble.set(2, 0, {outside, outside});
  EXPECT_TRUE(ensemble.anyOutside(0));
  const SiteSpread base = ensemble.spreadAt(0, 1);
  EXPECT_EQ(base.n, 1u);
  EXPECT_EQ(base.statuses[static_cast<int>(SliceStatus::ok)], 1u);
  EXPECT_EQ(base.statuses[static_cast<int>(SliceStatus::blank)], 1u);
  EXPECT_EQ(base.statuses[static_cast<int>(SliceStatus::outside)], 1u);
  ensemble.drop(2);
  EXPECT_FALSE(ensemble.anyOutside(0));
  const SiteSpread top = ensemble.spreadAt(0, 0);
  EXPECT_EQ(top.n, 2u);
  EXPECT_EQ(top.statuses[static_cast<int>(SliceStatus::outside)], 0u);
  ASSERT_TRUE(top.thickness);
  EXPECT_EQ(top.thickness->n, 2u);
}

// What eachRealisation handed on: each realisation's number, and its text
// or its refusal, in the order handed.
std::vector<std::string> handedOn(unsigned threads) {
  std::vector<std::string> handed;
  eachRealisation(
      9, threads,
      [](std::size_t i, RealisationSlot& slot) {
        // Later realisations finish first, where threads allow.
        std::this_thread::sleep_for(std::chrono::milliseconds(9 - static_cast<int>(i)));
        if (i % 4 == 3) throw InputError("r" + std::to_string(i), 0, "bad");
        slot.text = "text " + std::to_string(i);
        slot.warnings.push_back({"", 0, "warning " + std::to_string(i)});
      },
      [&](std::size_t i, RealisationSlot& slot) {
        const std::string what = slot.error ? slot.error->what() : slot.text;
        handed.push_back(std::to_string(i) + ": " + what + " / " +
                         std::to_string(slot.warnings.size()));
        return i < 7;
      });
  return handed;
}

TEST(EachRealisation, HandsEachOnInTheListsOrderWhateverTheThreads) {
  const std::vector<std::string> expected = {
      "0: text 0 / 1", "1: text 1 / 1", "2: text 2 / 1", "3: r3: bad / 0",
      "4: text 4 / 1", "5: text 5 / 1", "6: text 6 / 1", "7: r7: bad / 0"};
  for (const unsigned threads : {1u, 2u, 5u}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(handedOn(threads), expected);
  }
}

}  // namespace
}  // namespace borehole
