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

float held(double position) { return static_cast<float>(std::clamp(position, -kHeld, kHeld)); }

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
  if (const std::size_t k = firstNotFinite(zValue); k < count) {
    throw InputError("", 0,
                     "slice " + std::to_string(k) + " '" + names[k] + "' has the value " +
                         messageNumber(zValue[k]) +
                         ", not a finite number: the column cannot be drawn");
  }
  // Positions go by height; the labels give the values as the grids hold them.
  const std::vector<double> z = heightsOf(zValue, sense);

  // Every boundary's position, shared by the bands and the value labels.
  const double top = kColumnTop;
  std::vector<double> boundary{static_cast<float>(top)};
  for (std::size_t k = 0; k + 1 < count; ++k) {
    boundary.push_back(nextPosition(boundary[k], boundary[k] + (z[k + 1] - z[k]) / s,
                                    top + (z[k + 1] - z[0]) / s));
  }
  Frame frame;
  for (std::size_t k = 0; k + 1 < count; ++k) {
    frame.bands.push_back({{red[k], green[k], blue[k]},
                           kColumnLeft,
                           kColumnRight,
                           held(boundary[k]),
                           held(boundary[k + 1])});
  }
  for (std::size_t k = 0; k < count; ++k) {
    frame.valueLabels.push_back({kValueLabelX, held(boundary[k]), formatLabelNumber(zValue[k])});
  }

  // Thickness labels move from band middle to band middle. Half of each
  // value's distance from slice 0's is taken before the two are added, so
  // that the middle of two far-off boundaries stays a number.
  double middle = top;
  for (std::size_t k = 0; k + 1 < count; ++k) {
    const double direct = top + ((z[k] - z[0]) * 0.5 + (z[k + 1] - z[0]) * 0.5) / s;
    middle = k == 0 ? nextPosition(top, top + (z[1] - z[0]) / s * 0.5, direct)
                    : nextPosition(middle,
                                   middle + (z[k] - z[k - 1]) * 0.5 / s +
                                       (z[k + 1] - z[k]) * 0.5 / s,
                                   direct);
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

}  // namespace borehole
