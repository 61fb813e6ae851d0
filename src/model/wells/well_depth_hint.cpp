/*
 * Counts each added well's records that pick or blank a slice and those that stay above or below,
 * and takes each slice's median known value as its level. warning joins the two: it fires only
 * when no record crosses, every above or below record is on one side, and the known levels
 * strictly grow down the stack.
 */
#include "model/wells/well_depth_hint.h"

#include <algorithm>
#include <cmath>

#include "core/value_sense.h"

namespace borehole {

std::optional<double> sliceLevel(const SliceGrid& slice) {
  std::vector<double> known;
  for (std::size_t i = 0; i < slice.values.size(); ++i) {
    if (!slice.blank[i] && std::isfinite(slice.values[i])) known.push_back(slice.values[i]);
  }
  if (known.empty()) return std::nullopt;
  // For 1, 3, 5, 7, middle is index 2. nth_element puts 5 there with 1 and 3 before it, so the
  // mean of 3 and 5 gives 4.
  const auto middle = known.begin() + static_cast<std::ptrdiff_t>(known.size() / 2);
  std::nth_element(known.begin(), middle, known.end());
  if (known.size() % 2 == 1) return *middle;
  // An even count: the mean of the two middle values, the lower being the
  // greatest below the middle.
  return (*std::max_element(known.begin(), middle) + *middle) / 2;
}

std::vector<std::optional<double>> sliceLevels(const Borehole& borehole) {
  std::vector<std::optional<double>> levels;
  for (const SliceGrid& slice : borehole.slices) levels.push_back(sliceLevel(slice));
  return levels;
}

void WellDepthHint::add(const std::vector<WellRecord>& records) {
  for (const WellRecord& r : records) {
    crossing_ = crossing_ || r.status == WellStatus::ok || r.status == WellStatus::blank;
    above_ += r.status == WellStatus::above;
    below_ += r.status == WellStatus::below;
  }
}

std::optional<std::string> WellDepthHint::warning(
    const std::vector<std::optional<double>>& levels) const {
  // If neither side or both sides were seen, there is no one-sided pattern to warn of.
  if (crossing_ || (above_ > 0) == (below_ > 0)) return std::nullopt;
  std::optional<double> last;
  int known = 0;
  for (const std::optional<double>& level : levels) {
    if (!level) continue;
    // Unknown levels are skipped, and an equal or falling level ends the warning.
    if (last && !(*level > *last)) return std::nullopt;
    last = level;
    ++known;
  }
  if (known < 2) return std::nullopt;
  return std::string("every well lies ") + (below_ > 0 ? "below" : "above") +
         " every slice, and the values grow down the stack: " + kSeemDepths;
}

}  // namespace borehole
