// Round numbers of the map window: the ticks along each side of its frame,
// the length of its scale bar, and coordinates to the precision a grid's
// node spacing needs.
#pragma once

#include <string>
#include <vector>

#include "core/text_format.h"

namespace borehole {

// The ticks of one side: every multiple of step from low to high.
struct AxisTicks {
  double step = 0;
  int decimals = 0;  // what step needs, 0 ... 2
  std::vector<double> values;
};

// The ticks of an axis running from low to high (map units, low < high,
// both finite): the multiples of a round step (1, 2, 2.5 or 5 times a power
// of ten, never below 0.01, so that no label needs more than 2 decimals)
// within low ... high, edges included. The smallest such step that gives at
// most 6 ticks is taken where it gives at least 4; else, of the steps
// around it, the one whose count lies nearer 5. No tick where low ... high
// is empty or not finite.
AxisTicks roundTicks(double low, double high);

// A tick's text: its value to ticks.decimals, never "-0".
std::string tickLabel(double value, const AxisTicks& ticks);

// The longest round length (1, 2 or 5 times a power of ten) not beyond
// most (> 0, finite); 0 otherwise.
double roundLength(double most);

// The decimals of a coordinate to a hundredth of the node spacing are
// coordinateDecimals (core/text_format.h).

// value rounded to decimals, its trailing zeros and point then dropped:
// 380.5 at 0 is "380" (a tie to the even), 12.50 at 2 "12.5", -0.001 at 2
// "0".
std::string coordinateText(double value, int decimals);

}  // namespace borehole
