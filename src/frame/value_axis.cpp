#include "frame/value_axis.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace borehole {
namespace {

// The largest value the axis takes: its span with the margins, 2.2 times
// this, stays a finite double.
constexpr double kLargest = DBL_MAX / 4;

// Below this width relative to the values, a range cannot be told from one
// value: a billionth of a value is far below a pixel of any picture.
constexpr double kNarrowest = 1e-9;

// Multiples i * step with |i| below this are distinct, consecutive doubles
// of i each one apart: counting past it, ++i stops changing i.
constexpr double kCountable = 0x1p52;

// 1, 2 or 5 times a power of ten, at least span / maxTicks (maxTicks at
// least 1); 0 or not finite where span is too small or too large for one.
double tickStep(double span, double maxTicks) {
  const double raw = span / std::max(maxTicks, 1.0);
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double normal = raw / magnitude;
  const double factor = normal <= 1 ? 1 : normal <= 2 ? 2 : normal <= 5 ? 5 : 10;
  return factor * magnitude;
}

}  // namespace

AxisRange fitValueAxis(double low, double high) {
  if (!(low <= high)) return {0, 1};
  low = std::clamp(low, -kLargest, kLargest);
  high = std::clamp(high, -kLargest, kLargest);
  const double width = high - low;
  double margin = 0.05 * width;
  if (!(width > kNarrowest * std::max(std::fabs(low), std::fabs(high)))) {
    low = high = low + width / 2;
    margin = 0.05 * std::fabs(low);
  }
  // 0, or a value so small that 5% of it is lost in rounding.
  if (!(low - margin < high + margin)) margin = 1;
  return {low - margin, high + margin};
}

AxisTicks ticksOver(double low, double high, double maxTicks) {
  AxisTicks ticks;
  if (!(high > low) || !std::isfinite(low) || !std::isfinite(high)) return ticks;
  const double step = tickStep(high - low, maxTicks);
  if (!(step > 0) || !std::isfinite(step)) return ticks;
  const double slack = step * 1e-9;
  const double first = std::ceil((low - slack) / step);
  const double last = std::floor((high + slack) / step);
  if (!(std::fabs(first) < kCountable && std::fabs(last) < kCountable)) return ticks;
  ticks.step = step;
  for (double i = first; i <= last; ++i) ticks.values.push_back(i * step);
  return ticks;
}

}  // namespace borehole
