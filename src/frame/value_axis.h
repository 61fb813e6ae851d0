// An axis of the section as numbers: the range the value axis spans around
// the values drawn, and the round numbers any axis ticks at. Both end, and
// give finite numbers, whatever range they are given.
#pragma once

#include <vector>

namespace borehole {

struct AxisRange {
  double low, high;  // low < high, both finite
};

// The value axis over values from low to high (low > high, or NaN: nothing
// drawn, and the axis is 0...1). The range gains 5% of its width as margin
// on each side. A range within a billionth of its values' magnitude is one
// value to the eye: the axis takes their middle as one value, with 5% of
// it as margin, or 1 where that is 0 or too small to widen the axis at all.
// Values beyond a quarter of the largest double (infinity among them) are
// taken at that quarter, so that the axis and its span stay finite.
AxisRange fitValueAxis(double low, double high);

// The ticks of an axis from low to high: every multiple of the step that
// lies in the range (within a billionth of a step), lowest first. The step
// is 1, 2 or 5 times a power of ten, giving at most about maxTicks
// intervals (at least 1): at most max(maxTicks, 1) + 2 ticks. None
// where the range is empty or not finite, or too narrow for a step a
// double can count in from 0 (each tick a distinct multiple).
struct AxisTicks {
  double step = 0;
  std::vector<double> values;
};
AxisTicks ticksOver(double low, double high, double maxTicks);

}  // namespace borehole
