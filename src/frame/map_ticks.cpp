/*
 * Picks round numbers for the map frame. roundTicks walks a ladder of steps given by stepOf,
 * counts each step's multiples within the span with countOf, and takes the label decimals from
 * decimalsOf. roundLength rounds a scale bar's length, and coordinateText trims a coordinate's
 * text.
 */
#include "frame/map_ticks.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/text_format.h"

namespace borehole {
namespace {

constexpr double kMantissas[] = {1, 2, 2.5, 5};
constexpr int kFewest = 4, kMost = 6;
// Labels of more decimals would be noise on a map.
constexpr double kSmallestStep = 0.01;

// The step of index i counting 1, 2, 2.5, 5, 10, 20, ... from 0.01.
double stepOf(int i) {
  // There are four mantissas per decade, counted from 0.01: i = 9 is decade 2 with mantissa 2, so
  // the step is 2 × 10^0 = 2.
  const int decade = i / 4;
  return kMantissas[i % 4] * std::pow(10.0, decade - 2);
}

long countOf(double low, double high, double step) {
  // The multiples of step within low ... high, with a tolerance of 1e-9 steps so that the edges
  // count: 3 ... 17 by 5 gives floor(3.4) − ceil(0.6) + 1 = 3.
  return static_cast<long>(std::floor(high / step + 1e-9) - std::ceil(low / step - 1e-9)) + 1;
}

int decimalsOf(double step) {
  for (int d = 0; d < 2; ++d) {
    const double scaled = step * std::pow(10.0, d);
    if (std::fabs(scaled - std::round(scaled)) < 1e-9 * scaled) return d;
  }
  return 2;
}

}  // namespace

AxisTicks roundTicks(double low, double high) {
  AxisTicks ticks;
  if (!(std::isfinite(low) && std::isfinite(high) && low < high)) return ticks;
  // The first step that gives no more than kMost ticks, searched from the
  // decade of the span's tenth (never below the smallest step).
  const double span = high - low;
  // For a span of 1000 from 0, log10(100) = 2 gives i = 16, a step of 100 and 11 ticks; the loop
  // then moves on to a step of 200, which gives 6 ticks.
  int i = std::max(0, 4 * (static_cast<int>(std::floor(std::log10(span / 10))) + 2));
  while (countOf(low, high, stepOf(i)) > kMost) ++i;
  if (countOf(low, high, stepOf(i)) < kFewest && i > 0) {
    const long fewer = countOf(low, high, stepOf(i));
    const long more = countOf(low, high, stepOf(i - 1));
    // On a tie the larger step is kept.
    if (std::labs(more - 5) < std::labs(fewer - 5)) --i;
  }
  ticks.step = stepOf(i);
  ticks.decimals = decimalsOf(ticks.step);
  const double first = std::ceil(low / ticks.step - 1e-9);
  const long count = countOf(low, high, ticks.step);
  for (long k = 0; k < count; ++k) ticks.values.push_back((first + static_cast<double>(k)) * ticks.step);
  return ticks;
}

std::string tickLabel(double value, const AxisTicks& ticks) {
  return decimalsText(value, ticks.decimals);
}

double roundLength(double most) {
  if (!(most > 0 && std::isfinite(most))) return 0;
  // For most = 340 the decade is 100: 500 is too long, so the result is 200.
  const double decade = std::pow(10.0, std::floor(std::log10(most)));
  for (const double m : {5.0, 2.0}) {
    if (m * decade <= most) return m * decade;
  }
  return decade;
}

std::string coordinateText(double value, int decimals) {
  std::string text = decimalsText(value, decimals);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

}  // namespace borehole
