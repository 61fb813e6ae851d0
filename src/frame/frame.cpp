#include "frame/frame.h"

#include "core/text_format.h"

namespace borehole {

Frame layoutFrame(int n, const std::vector<double>& zValue, double s,
                  const std::vector<float>& red, const std::vector<float>& green,
                  const std::vector<float>& blue,
                  const std::vector<std::string>& names) {
  Frame frame;
  auto z = [&](int k) { return zValue[static_cast<std::size_t>(k)]; };
  auto h = [&](int k) { return (z(k + 1) - z(k)) / s; };

  // Bands and value labels walk the same boundaries: each sum in double,
  // each position stored as a float.
  float y = static_cast<float>(kColumnTop);
  for (int k = 0; k + 1 < n; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const float top = y;
    y = static_cast<float>(y + h(k));
    frame.bands.push_back(
        {{red[i], green[i], blue[i]}, kColumnLeft, kColumnRight, top, y});
  }
  y = static_cast<float>(kColumnTop);
  for (int k = 0; k < n; ++k) {
    frame.valueLabels.push_back({kValueLabelX, y, formatLabelNumber(z(k))});
    if (k + 1 < n) y = static_cast<float>(y + h(k));
  }

  // Thickness labels move from band middle to band middle.
  if (n >= 2) {
    y = static_cast<float>(kColumnTop + h(0) * 0.5);
    for (int k = 0; k + 1 < n; ++k) {
      frame.thicknessLabels.push_back(
          {kThicknessLabelX, y,
           formatLabelNumber(z(k) - z(k + 1)) + ", " +
               names[static_cast<std::size_t>(k)]});
      if (k + 2 < n) {
        y = static_cast<float>(y + (z(k + 1) - z(k)) * 0.5 / s +
                               (z(k + 2) - z(k + 1)) * 0.5 / s);
      }
    }
  }
  return frame;
}

Frame layoutFrame(const Project& project, const std::vector<double>& zValue) {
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
                     names);
}

}  // namespace borehole
