#include "frame/frame.h"

#include <algorithm>
#include <cmath>

#include "core/input_error.h"
#include "core/text_format.h"

namespace borehole {
namespace {

// Within this distance of the picture's middle a float still places a
// position to a ten-thousandth of the panel: the walk goes on from there.
// Beyond it the column is hundreds of panels off, and the walk's floats
// would bring it back to the wrong place.
constexpr double kWalked = 1024;

// What lies beyond the panel (-1...1) is held a little beyond it: the
// picture is the same, and no coordinate grows past every number.
constexpr double kHeld = 2;

// The next position: the walk's (the step in double from the last position
// kept as a float, as the window has always placed the column) while both
// lie near the panel, else the position worked out from slice 0's.
double nextPosition(double last, double walked, double direct) {
  if (std::fabs(last) <= kWalked && std::fabs(walked) <= kWalked) {
    return static_cast<float>(walked);
  }
  return direct;
}

double heldAt(double position) { return std::clamp(position, -kHeld, kHeld); }
float held(double position) { return static_cast<float>(heldAt(position)); }

// A blank slice's place beside its neighbours where none holds a value on
// that side: a line of text in the column window.
constexpr double kBlankStep = 0.05;

// The first slice whose value cannot be placed, or zValue.size().
std::size_t firstNotFinite(const std::vector<double>& zValue) {
  return static_cast<std::size_t>(
      std::find_if(zValue.begin(), zValue.end(), [](double z) { return !std::isfinite(z); }) -
      zValue.begin());
}

// Each boundary's height in the picture: the value for elevations, its
// negative for depths, so that the column runs down from slice 0 in either
// sense. Negation is exact, and elevations are taken as they are.
std::vector<double> heightsOf(const std::vector<double>& zValue, ValueSense sense) {
  std::vector<double> heights = zValue;
  if (sense == ValueSense::depth) {
    for (double& h : heights) h = -h;
  }
  return heights;
}

// The first slice that can be placed, or count when none can.
std::size_t firstDrawn(const std::vector<double>& z, std::size_t count) {
  std::size_t k = 0;
  while (k < count && !std::isfinite(z[k])) ++k;
  return k;
}

// Where the first slice with a value stands: at the column's top, below
// one step of kBlankStep for each blank slice above it.
double originOf(const std::vector<double>& z, std::size_t count) {
  return kColumnTop - kBlankStep * static_cast<double>(firstDrawn(z, count));
}

// Every boundary's position, shared by the bands and the value labels. The
// slices with a value walk from the first of them, each step from the last
// one placed; a blank slice between two of them stands evenly between the
// two, one above or below them all a kBlankStep from its neighbour.
std::vector<double> boundariesOf(const std::vector<double>& z, std::size_t count, double s) {
  std::vector<double> boundary(count, 0);
  const std::size_t first = firstDrawn(z, count);
  const double origin = originOf(z, count);
  for (std::size_t k = 0; k < first; ++k) {
    boundary[k] = kColumnTop - kBlankStep * static_cast<double>(k);
  }
  if (first == count) return boundary;
  boundary[first] = static_cast<float>(origin);
  std::size_t last = first;
  for (std::size_t k = first + 1; k < count; ++k) {
    if (!std::isfinite(z[k])) continue;
    boundary[k] = nextPosition(boundary[last], boundary[last] + (z[k] - z[last]) / s,
                               origin + (z[k] - z[first]) / s);
    for (std::size_t j = last + 1; j < k; ++j) {
      const double f = static_cast<double>(j - last) / static_cast<double>(k - last);
      // Between the two as drawn: far-off ends would make no number.
      const double from = heldAt(boundary[last]), to = heldAt(boundary[k]);
      boundary[j] = from + (to - from) * f;
    }
    last = k;
  }
  for (std::size_t j = last + 1; j < count; ++j) {
    boundary[j] = heldAt(boundary[last]) - kBlankStep * static_cast<double>(j - last);
  }
  return boundary;
}

}  // namespace

Frame layoutFrame(int n, const std::vector<double>& zValue, double s,
                  const std::vector<float>& red, const std::vector<float>& green,
                  const std::vector<float>& blue,
                  const std::vector<std::string>& names, ValueSense sense) {
  if (!std::isfinite(s) || s == 0) {
    throw InputError("", 0,
                     "the vertical scale must be a finite number other than 0, found " +
                         messageNumber(s) + ": the column cannot be drawn");
  }
  const std::size_t count = static_cast<std::size_t>(std::max(n, 0));
  // Positions go by height; the labels give the values as the grids hold them.
  const std::vector<double> z = heightsOf(zValue, sense);
  const std::vector<double> boundary = boundariesOf(z, count, s);
  auto drawn = [&z](std::size_t k) { return std::isfinite(z[k]); };

  Frame frame;
  for (std::size_t k = 0; k + 1 < count; ++k) {
    // A blank slice is a gap: no band to it or from it.
    if (!drawn(k) || !drawn(k + 1)) continue;
    frame.bands.push_back({{red[k], green[k], blue[k]},
                           kColumnLeft,
                           kColumnRight,
                           held(boundary[k]),
                           held(boundary[k + 1])});
  }
  for (std::size_t k = 0; k < count; ++k) {
    frame.valueLabels.push_back(
        {kValueLabelX, held(boundary[k]), drawn(k) ? formatLabelNumber(zValue[k]) : kBlankText});
  }

  // Thickness labels move from band middle to band middle. Half of each
  // value's distance from the first drawn slice's is taken before the two
  // are added, so that the middle of two far-off boundaries stays a number.
  const std::size_t first = firstDrawn(z, count);
  const double origin = originOf(z, count);
  double middle = 0;
  for (std::size_t k = 0; k + 1 < count; ++k) {
    if (!drawn(k) || !drawn(k + 1)) {
      frame.thicknessLabels.push_back(
          {kThicknessLabelX, held(heldAt(boundary[k]) * 0.5 + heldAt(boundary[k + 1]) * 0.5),
           std::string(kBlankText) + ", " + names[k]});
      continue;
    }
    const double direct =
        origin + ((z[k] - z[first]) * 0.5 + (z[k + 1] - z[first]) * 0.5) / s;
    if (k == first || !drawn(k - 1)) {
      // The first band, as the column has always placed it, is walked from
      // the top's double; one after a gap from its own top.
      const double from = k == first ? origin : boundary[k];
      middle = nextPosition(from, from + (z[k + 1] - z[k]) / s * 0.5, direct);
    } else {
      middle = nextPosition(middle,
                            middle + (z[k] - z[k - 1]) * 0.5 / s + (z[k + 1] - z[k]) * 0.5 / s,
                            direct);
    }
    frame.thicknessLabels.push_back(
        {kThicknessLabelX, held(middle),
         formatLabelNumber(downwardDistance(zValue[k], zValue[k + 1], sense)) + ", " + names[k]});
  }
  return frame;
}

Frame layoutFrame(const Project& project, Location at, const std::vector<double>& zValue,
                  ValueSense sense) {
  if (const std::size_t k = firstNotFinite(zValue); k < zValue.size()) {
    const int slice = static_cast<int>(k);
    throw InputError(project.slice(slice).gridPath, 0,
                     "the value at " + pointText(at) + " is " + messageNumber(zValue[k]) +
                         ", not a finite number, so the column cannot be drawn" +
                         sliceLabel(project, slice));
  }
  return layoutFrame(project, zValue, sense);
}

Frame layoutFrame(const Project& project, const std::vector<double>& zValue, ValueSense sense) {
  std::vector<float> red, green, blue;
  std::vector<std::string> names;
  for (const Slice& slice : project.slices) {
    const std::array<float, 3> colour = colourOf(slice);
    red.push_back(colour[0]);
    green.push_back(colour[1]);
    blue.push_back(colour[2]);
    names.push_back(slice.name);
  }
  return layoutFrame(project.sliceCount(), zValue, project.verticalScale, red, green, blue,
                     names, sense);
}

std::vector<double> drawnValues(const LocationColumn& column) {
  std::vector<double> values;
  values.reserve(column.slices.size());
  for (const SliceAt& slice : column.slices) values.push_back(slice.blank ? NAN : slice.value);
  return values;
}

}  // namespace borehole
