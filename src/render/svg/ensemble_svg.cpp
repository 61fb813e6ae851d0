/*
 * Draws an ensemble's spread as SVG panels stacked top to bottom, each `height` pixels tall and
 * offset by its index. For each panel, plotOf fits a Plot to the bands' p10 and p90 values and the
 * well path's values. That Plot then turns every distance and value into pixels for writeSlice,
 * the path polyline and writeAxes. Slices are drawn in project order, so a later slice's band is
 * painted over an earlier one's. The legend sits under the distance numbers, and each name is
 * moved along by a rough estimate of its text width.
 */
#include "render/svg/ensemble_svg.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/text_format.h"
#include "frame/value_axis.h"
#include "render/svg/svg_common.h"

namespace borehole {
namespace {

// The plot's margins in pixels: room for the title, the value axis'
// numbers, the distance axis' numbers and the legend.
constexpr double kLeft = 70, kRight = 20, kTop = 40, kBottom = 60;

// Maps a panel's distances and values to pixels.
struct Plot {
  // The top-left pixel and the size of the framed plot area, placed inside the margins by plotOf.
  double x0, y0, width, height;  // the plot's pixels
  AxisRange along, value;
  bool down;  // depths: larger values lower

  // Linear map from along.low to x0 and from along.high to x0 + width; e.g. along 0..100 with
  // width 500 puts d = 20 at x0 + 100. plotOf never leaves along.high equal to along.low.
  double x(double d) const { return x0 + (d - along.low) / (along.high - along.low) * width; }
  double y(double v) const {
    // f is the value's fraction of the axis range; e.g. range 0..100, height 200, v = 25 gives f =
    // 0.25, so y0 + 50 for depths and y0 + 150 otherwise, because SVG's y grows downward.
    const double f = (v - value.low) / (value.high - value.low);
    return down ? y0 + f * height : y0 + (1 - f) * height;
  }
};

// One "x,y" pixel pair, the form used in both path data and polyline points.
std::string point(const Plot& plot, double d, double v) {
  return pixelNumber(plot.x(d)) + "," + pixelNumber(plot.y(v));
}

// The value range covers each present sample's p10 and p90 and each path value, so the band edges
// and the well path fit inside the frame.
Plot plotOf(const BandPanel& panel, double top, int width, int height, ValueSense sense) {
  double low = std::numeric_limits<double>::infinity(), high = -low;
  for (const auto& band : panel.bands) {
    for (const auto& s : band) {
      if (!s) continue;
      low = std::min(low, std::min((*s)[0], (*s)[2]));
      high = std::max(high, std::max((*s)[0], (*s)[2]));
    }
  }
  for (const auto& p : panel.path) {
    low = std::min(low, p.second);
    high = std::max(high, p.second);
  }
  Plot plot;
  plot.x0 = kLeft;
  plot.y0 = top + kTop;
  // A picture narrower or shorter than its margins still gets a 1-pixel plot; e.g. width 80 gives
  // 80 - 70 - 20 = -10, clamped to 1.
  plot.width = std::max(1.0, width - kLeft - kRight);
  plot.height = std::max(1.0, height - kTop - kBottom);
  // No samples gives the range 0..1. One sample, or equal end distances, widens to first ± 1; e.g.
  // distances {5} give 4..6. Either way x() never divides by zero.
  const double first = panel.distance.empty() ? 0 : panel.distance.front();
  const double last = panel.distance.empty() ? 1 : panel.distance.back();
  plot.along = last > first ? AxisRange{first, last} : AxisRange{first - 1, first + 1};
  plot.value = fitValueAxis(low, high);
  plot.down = sense == ValueSense::depth;
  return plot;
}

void writeText(std::ostream& out, double x, double y, const std::string& text,
               const char* anchor) {
  out << "<text x=\"" << pixelNumber(x) << "\" y=\"" << pixelNumber(y)
      << "\" font-family=\"sans-serif\" font-size=\"12\" text-anchor=\"" << anchor << "\">"
      << xmlText(text) << "</text>\n";
}

// Draws the frame, then ticks 5 pixels outward with their numbers. The counts passed to ticksOver
// are 8 for distance and 6 for value. Distance numbers sit 18 pixels below the frame; value
// numbers are right-aligned 8 pixels to its left and lowered 4 pixels to centre them on the tick
// for 12-pixel text.
void writeAxes(std::ostream& out, const Plot& plot) {
  out << "<rect x=\"" << pixelNumber(plot.x0) << "\" y=\"" << pixelNumber(plot.y0)
      << "\" width=\"" << pixelNumber(plot.width) << "\" height=\"" << pixelNumber(plot.height)
      << "\" fill=\"none\" stroke=\"black\"/>\n";
  const double bottom = plot.y0 + plot.height;
  const AxisTicks along = ticksOver(plot.along.low, plot.along.high, 8);
  for (const double d : along.values) {
    const double x = plot.x(d);
    out << "<line x1=\"" << pixelNumber(x) << "\" y1=\"" << pixelNumber(bottom) << "\" x2=\""
        << pixelNumber(x) << "\" y2=\"" << pixelNumber(bottom + 5) << "\" stroke=\"black\"/>\n";
    writeText(out, x, bottom + 18, tickText(d, along.step), "middle");
  }
  const AxisTicks values = ticksOver(plot.value.low, plot.value.high, 6);
  for (const double v : values.values) {
    const double y = plot.y(v);
    out << "<line x1=\"" << pixelNumber(plot.x0 - 5) << "\" y1=\"" << pixelNumber(y) << "\" x2=\""
        << pixelNumber(plot.x0) << "\" y2=\"" << pixelNumber(y) << "\" stroke=\"black\"/>\n";
    writeText(out, plot.x0 - 8, y + 4, tickText(v, values.step), "end");
  }
}

// Each stretch of slice's samples with a spread: its band, then its p50.
void writeSlice(std::ostream& out, const Plot& plot, const std::vector<double>& distance,
                const std::vector<std::optional<BandSample>>& band, const std::string& colour) {
  // Splits the samples into runs of present ones, so a missing sample leaves a gap in both the
  // band and the p50 line; e.g. {a, none, b, c} gives the runs [0,1) and [2,4).
  std::size_t i = 0;
  while (i < band.size()) {
    if (!band[i]) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < band.size() && band[end]) ++end;
    std::string outline, median;
    for (std::size_t j = i; j < end; ++j) {
      // The outline goes forward along the p90 values, then returns along p10, and Z closes it
      // into one polygon between the two curves.
      outline += (j == i ? "M" : " L") + point(plot, distance[j], (*band[j])[2]);
      median += (j == i ? "" : " ") + point(plot, distance[j], (*band[j])[1]);
    }
    // j-- > i counts from end - 1 down to i inclusive, without unsigned underflow when i is 0.
    for (std::size_t j = end; j-- > i;) outline += " L" + point(plot, distance[j], (*band[j])[0]);
    out << "<path class=\"band\" d=\"" << outline << " Z\" fill=\"" << colour
        << "\" fill-opacity=\"0.35\" stroke=\"none\"/>\n";
    out << "<polyline class=\"p50\" points=\"" << median << "\" fill=\"none\" stroke=\"" << colour
        << "\" stroke-width=\"1.5\"/>\n";
    i = end;
  }
}

}  // namespace

void writeBandSvg(std::ostream& out, const Project& project, const std::vector<BandPanel>& panels,
                  int width, int height, ValueSense sense, std::size_t realisations) {
  // The document is one panel's height times the panel count, and at least one panel's height when
  // there are no panels.
  writeSvgOpening(out, static_cast<std::size_t>(width),
                  static_cast<std::size_t>(height) * std::max<std::size_t>(panels.size(), 1));
  out << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  for (std::size_t n = 0; n < panels.size(); ++n) {
    const BandPanel& panel = panels[n];
    const double top = static_cast<double>(n) * height;
    const Plot plot = plotOf(panel, top, width, height, sense);
    out << "<g class=\"panel\">\n";
    // The title and the realisation count both fit inside the 40-pixel top margin, at 16 and 32
    // pixels below the panel's top.
    writeText(out, plot.x0, top + 16, panel.title, "start");
    writeText(out, plot.x0, top + 32,
              "P10-P90 of " + plural(static_cast<long long>(realisations), "realisation") +
                  ", P50 a line",
              "start");
    for (std::size_t k = 0; k < panel.bands.size(); ++k) {
      // Band k takes project slice k's colour, the same colour its legend swatch gets below.
      const std::array<float, 3> c = colourOf(project.slice(static_cast<int>(k)));
      const std::string colour = hexColour({c[0], c[1], c[2]});
      writeSlice(out, plot, panel.distance, panel.bands[k], colour);
    }
    if (!panel.path.empty()) {
      std::string points;
      for (const auto& p : panel.path) {
        points += (points.empty() ? "" : " ") + point(plot, p.first, p.second);
      }
      out << "<polyline class=\"path\" points=\"" << points
          << "\" fill=\"none\" stroke=\"black\" stroke-width=\"2\"/>\n";
    }
    writeAxes(out, plot);
    // The legend, under the distance axis' numbers.
    double x = plot.x0;
    // 40 pixels under the frame clears the distance numbers at 18. The swatch starts 10 pixels
    // above the baseline, so the 12-pixel square lines up with the text.
    const double y = plot.y0 + plot.height + 40;
    for (int k = 0; k < project.sliceCount(); ++k) {
      const std::array<float, 3> c = colourOf(project.slice(k));
      out << "<rect class=\"swatch\" x=\"" << pixelNumber(x) << "\" y=\"" << pixelNumber(y - 10)
          << "\" width=\"12\" height=\"12\" fill=\"" << hexColour({c[0], c[1], c[2]})
          << "\"/>\n";
      writeText(out, x + 16, y, project.slice(k).name, "start");
      // Moves along 24 pixels for the swatch and gap, plus 7 pixels per byte of the name; e.g.
      // "Top" advances 24 + 21 = 45.
      x += 24 + 7.0 * static_cast<double>(project.slice(k).name.size());
    }
    out << "</g>\n";
  }
  out << "</svg>\n";
}

}  // namespace borehole
