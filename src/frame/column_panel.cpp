#include "frame/column_panel.h"

#include <algorithm>
#include <cmath>

#include "core/input_error.h"
#include "core/text_format.h"

namespace borehole {
namespace {

constexpr double kHeld = 2;           // beyond the panel, positions are held here
constexpr double kLineHeight = 15;    // of the panel's text, in pixels
constexpr double kHeadingBaseline = 18;

double heightOf(double value, ValueSense sense) {
  return sense == ValueSense::depth ? -value : value;
}

// A text from x, cut where the panel's width ends: the characters that fit
// and "…", the whole kept in full.
PanelText cutToWidth(double x, double y, const std::string& text, int width) {
  const double room = static_cast<double>(width) - x;
  const auto fits = static_cast<long long>(std::floor(room / kPanelCharWidth));
  std::size_t characters = 0;
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  if (static_cast<long long>(characters) <= fits) return {x, y, text, {}};
  // The cut keeps whole UTF-8 sequences, and leaves room for the ellipsis.
  std::string kept;
  long long count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (starts && ++count > fits - 1) break;
    kept += text[i];
  }
  if (fits < 1) kept.clear();
  return {x, y, fits < 1 ? std::string() : kept + "\xE2\x80\xA6", text};
}

bool startsInside(double x, double y, int width, int height) {
  return x >= 0 && x <= width && y >= 0 && y <= height;
}

}  // namespace

std::optional<double> panelTop(const std::vector<SliceReading>& readings, ValueSense sense) {
  for (const SliceReading& r : readings) {
    if (r.value && std::isfinite(*r.value)) return heightOf(*r.value, sense);
  }
  return std::nullopt;
}

ColumnPanel layoutPanel(const Project& project, const std::vector<SliceReading>& readings,
                        ValueSense sense, double top, double s, int width, int height,
                        const std::string& heading) {
  if (!std::isfinite(s) || s == 0) {
    throw InputError("", 0,
                     "the vertical scale must be a finite number other than 0, found " +
                         messageNumber(s) + ": the column cannot be drawn");
  }
  const double w = width, h = height;
  const auto xOf = [w](double x) { return (x + 1) / 2 * w; };
  const auto yOf = [h](double y) { return (1 - std::clamp(y, -kHeld, kHeld)) / 2 * h; };
  const std::size_t n = readings.size();
  // Each slice's boundary in drawing units, none for a slice without a
  // value. Differences are taken before the scale, so far-off values stay
  // numbers.
  std::vector<std::optional<double>> at(n);
  for (std::size_t k = 0; k < n; ++k) {
    if (readings[k].value && std::isfinite(*readings[k].value)) {
      at[k] = kColumnTop + (heightOf(*readings[k].value, sense) - top) / s;
    }
  }
  ColumnPanel panel;
  panel.heading = cutToWidth(4, kHeadingBaseline, heading, width);
  const double left = xOf(kColumnLeft), right = xOf(kColumnRight);
  for (std::size_t k = 0; k + 1 < n; ++k) {
    if (!at[k] || !at[k + 1]) continue;
    const std::array<float, 3> c = colourOf(project.slices[k]);
    const double y0 = yOf(*at[k]), y1 = yOf(*at[k + 1]);
    panel.bands.push_back({{c[0], c[1], c[2]}, left, std::min(y0, y1), right, std::max(y0, y1)});
    const double middle = yOf(*at[k] + (*at[k + 1] - *at[k]) / 2);
    const double x = xOf(kThicknessLabelX);
    if (!startsInside(x, middle, width, height)) continue;
    const std::string text =
        formatLabelNumber(downwardDistance(*readings[k].value, *readings[k + 1].value, sense)) +
        ", " + project.slices[k].name;
    panel.thicknessLabels.push_back(cutToWidth(x, middle, text, width));
  }
  for (std::size_t k = 0; k < n; ++k) {
    double y = 0;
    if (at[k]) {
      y = yOf(*at[k]);
    } else {
      // A blank between the nearest boundaries drawn above and below it.
      std::optional<double> above, below;
      for (std::size_t i = k; i-- > 0;) {
        if (at[i]) {
          above = yOf(*at[i]);
          break;
        }
      }
      for (std::size_t i = k + 1; i < n; ++i) {
        if (at[i]) {
          below = yOf(*at[i]);
          break;
        }
      }
      y = above && below ? (*above + *below) / 2
          : above        ? *above + kLineHeight
          : below        ? *below - kLineHeight
                         : yOf(kColumnTop);
    }
    const double x = xOf(kValueLabelX);
    if (!startsInside(x, y, width, height)) continue;
    panel.valueLabels.push_back(
        cutToWidth(x, y, at[k] ? formatLabelNumber(*readings[k].value) : "blank", width));
  }
  return panel;
}

}  // namespace borehole
