/*
 * Tests sliceLevel and WellDepthHint. sliceLevel takes the median of a slice grid's values,
 * leaving out blank and non-finite ones. WellDepthHint gathers each well's records through add,
 * one call per well. warning is then given each slice's level. The cases expect a warning only
 * when every well lies on one side (below or above) of every slice it reaches, and the known
 * levels grow strictly down the stack.
 */
#include "model/wells/well_depth_hint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace borehole {
namespace {

// An empty optional, standing for a level that sliceLevel cannot give.
constexpr std::optional<double> unknown;

// values and blank run in parallel: one flag per value, where a nonzero flag marks the value
// blank.
SliceGrid gridOf(std::vector<double> values, std::vector<uint8_t> blank) {
  SliceGrid slice;
  slice.values = std::move(values);
  slice.blank = std::move(blank);
  return slice;
}

TEST(SliceLevel, IsTheMedianOfTheKnownValues) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<double> values;
    std::vector<uint8_t> blank;
    std::optional<double> level;
  };
  // Worked medians: an even count sorts to 1505 1510 1512 1518, and the mean of the middle two is
  // 1511. With the blanks out, 1500 and 1512 give 1506. With the non-finite values out, 100 200
  // 300 give 200.
  const Case cases[] = {
      {"an odd count", {1530, 1500, 1512}, {0, 0, 0}, 1512},
      // The mean of 1510 and 1512.
      {"an even count", {1518, 1505, 1512, 1510}, {0, 0, 0, 0}, 1511},
      {"one value", {7}, {0}, 7},
      {"blanks left out", {1e30, 1500, 1e30, 1512}, {1, 0, 1, 0}, 1506},
      {"infinities and NaN left out", {inf, 100, nan, -inf, 300, 200}, {0, 0, 0, 0, 0, 0}, 200},
      {"every value blank", {1500, 1512}, {1, 1}, unknown},
      {"no value", {}, {}, unknown},
  };
  // EXPECT_EQ on optionals checks both presence and value exactly.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sliceLevel(gridOf(c.values, c.blank)), c.level);
  }
}

// The wells' records and the slices' levels that look like depths read as
// elevations, and those that do not.
TEST(WellDepthHint, WarnsWhenNoWellCrossesAStackThatGrowsDownward) {
  using S = WellStatus;
  const std::string below =
      "every well lies below every slice, and the values grow down the stack: the grids "
      "seem to hold depths; give --values depth";
  // Differs from the text above only in "above" against "below".
  const std::string above =
      "every well lies above every slice, and the values grow down the stack: the grids "
      "seem to hold depths; give --values depth";
  struct Case {
    const char* what;
    // Each inner vector is one well, and its k-th status belongs to slice k.
    std::vector<std::vector<S>> wells;  // each well's records' statuses
    std::vector<std::optional<double>> levels;
    std::optional<std::string> warning;
  };
  // A well outside one grid still warns, since the known levels 100 and 200 grow. Equal levels of
  // 300 do not count as growth. A well that is ok at a slice or blank at a slice gives no warning.
  // A single known level gives no warning either.
  const Case cases[] = {
      {"two wells below a stack of depths", {{S::below, S::below}, {S::below, S::below}},
       {1482.6, 1592.6}, below},
      {"above a stack of depths", {{S::above, S::above}}, {100, 200}, above},
      {"outside one grid, its level unknown", {{S::below, S::outside, S::below}},
       {100, unknown, 200}, below},
      {"elevations, falling down the stack", {{S::below, S::below}}, {200, 100}, std::nullopt},
      {"a stack that does not grow at a slice", {{S::below, S::below, S::below}},
       {100, 300, 300}, std::nullopt},
      {"a stack that grows, then falls", {{S::below, S::below, S::below}}, {100, 300, 200},
       std::nullopt},
      {"a well that crosses a slice", {{S::below, S::below}, {S::ok, S::below}}, {100, 200},
       std::nullopt},
      {"a well that could cross over a blank", {{S::blank, S::below}}, {100, 200},
       std::nullopt},
      {"wells on both sides", {{S::below, S::below}, {S::above, S::above}}, {100, 200},
       std::nullopt},
      {"wells outside every grid", {{S::outside, S::outside}}, {100, 200}, std::nullopt},
      {"one level known", {{S::below, S::below}}, {100, unknown}, std::nullopt},
      {"no well", {}, {100, 200}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh hint for each case, so wells from one case never carry into the next.
    WellDepthHint hint;
    for (const std::vector<S>& statuses : c.wells) {
      std::vector<WellRecord> records;
      for (std::size_t k = 0; k < statuses.size(); ++k) {
        WellRecord r;
        // Record k names slice k, so its status lines up with levels[k].
        r.slice = static_cast<int>(k);
        r.status = statuses[k];
        records.push_back(r);
      }
      hint.add(records);
    }
    // The levels are given only after every well has been added.
    EXPECT_EQ(hint.warning(c.levels), c.warning);
  }
}

}  // namespace
}  // namespace borehole
