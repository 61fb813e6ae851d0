#include "frame/map_frame.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/text_format.h"
#include "frame/view_keys.h"
#include "model/interpolation.h"

namespace borehole {
namespace {

// One axis of a lattice's extent, in its own axes.
struct AxisExtent {
  double first = 0, spacing = 0;  // the first node and the step between nodes
  double low = 0, high = 0;       // the extent's edges
  int32_t count = 0;
};

AxisExtent axisExtent(int32_t count, double first, double last, double spacing,
                      bool raster) {
  // A raster's pixels and a lone node reach half a step beyond the node.
  const double reach = raster || count == 1 ? spacing / 2 : 0;
  return {first, spacing, std::min(first, last) - reach, std::max(first, last) + reach, count};
}

AxisExtent uExtent(const GridLattice& lattice) {
  return axisExtent(lattice.ncols, lattice.xMin, lattice.xMax, nodeSpacing(lattice).x,
                    lattice.registration == Registration::pixel);
}

AxisExtent vExtent(const GridLattice& lattice) {
  return axisExtent(lattice.nrows, lattice.yMin, lattice.yMax, nodeSpacing(lattice).y,
                    lattice.registration == Registration::pixel);
}

// A point of the lattice's own axes on the map: the inverse of inGridAxes.
Location onMap(Location uv, const GridLattice& lattice) {
  if (!lattice.axes) return uv;
  const GridAxes& a = *lattice.axes;
  const double det = a.uFromX * a.vFromY - a.uFromY * a.vFromX;
  return {a.xOrigin + (a.vFromY * uv.x - a.uFromY * uv.y) / det,
          a.yOrigin + (a.uFromX * uv.y - a.vFromX * uv.x) / det};
}

// The node along one axis nearest t, or -1 outside the extent.
int32_t nearestAlong(double t, const AxisExtent& axis) {
  if (!(t >= axis.low && t <= axis.high)) return -1;
  if (axis.count == 1) return 0;
  const double steps = std::floor((t - axis.first) / axis.spacing + 0.5);
  return static_cast<int32_t>(std::clamp(steps, 0.0, static_cast<double>(axis.count - 1)));
}

uint8_t between(uint8_t a, uint8_t b, double f) {
  return static_cast<uint8_t>(std::lround(a + (b - a) * f));
}

void paint(MapPicture& picture, const MapRect& rect) {
  for (int y = std::max(0, rect.y); y < std::min(picture.height, rect.y + rect.height); ++y) {
    for (int x = std::max(0, rect.x); x < std::min(picture.width, rect.x + rect.width); ++x) {
      picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                     static_cast<std::size_t>(x)] = rect.colour;
    }
  }
}

// Glyphs of the window's bitmap font: 9 pixels wide, about 11 above the
// baseline.
constexpr int kGlyphWidth = 9;
constexpr int kGlyphAscent = 11;
constexpr int kLegendPadding = 6;

MapLegend legendOf(const MapRamp& ramp, int height) {
  MapLegend legend;
  legend.low.text = formatLabelNumber(ramp.low);
  legend.high.text = formatLabelNumber(ramp.high);
  const int lowWidth = kGlyphWidth * static_cast<int>(legend.low.text.size());
  const int highWidth = kGlyphWidth * static_cast<int>(legend.high.text.size());
  const int inner = std::max(kLegendStripWidth, lowWidth + kGlyphWidth + highWidth);
  const int panelHeight = 3 * kLegendPadding + kGlyphAscent + kLegendStripHeight;
  legend.panel = {kMapMargin, height - kMapMargin - panelHeight, inner + 2 * kLegendPadding,
                  panelHeight, kMapGrey};
  const int left = legend.panel.x + kLegendPadding;
  const int baseline = legend.panel.y + kLegendPadding + kGlyphAscent;
  legend.strip = {left, baseline + kLegendPadding, kLegendStripWidth, kLegendStripHeight,
                  kMapGrey};
  legend.low.x = left;
  legend.low.y = baseline;
  // The highest value's text ends above the strip's right end, or at the
  // panel's inner edge when the two texts need more room than the strip.
  legend.high.x = std::max(left + kLegendStripWidth, left + inner) - highWidth;
  legend.high.y = baseline;
  return legend;
}

}  // namespace

Location MapFit::pointAt(double x, double y) const {
  return {centre.x + (x - width / 2.0) * unitsPerPixel,
          centre.y - (y - height / 2.0) * unitsPerPixel};
}

void MapFit::pixelOf(Location at, double& x, double& y) const {
  x = width / 2.0 + (at.x - centre.x) / unitsPerPixel;
  y = height / 2.0 - (at.y - centre.y) / unitsPerPixel;
}

MapFit fitMap(const GridLattice& lattice, int width, int height, int margin) {
  const AxisExtent u = uExtent(lattice), v = vExtent(lattice);
  double xLow = HUGE_VAL, xHigh = -HUGE_VAL, yLow = HUGE_VAL, yHigh = -HUGE_VAL;
  for (const double cu : {u.low, u.high}) {
    for (const double cv : {v.low, v.high}) {
      const Location corner = onMap({cu, cv}, lattice);
      xLow = std::min(xLow, corner.x);
      xHigh = std::max(xHigh, corner.x);
      yLow = std::min(yLow, corner.y);
      yHigh = std::max(yHigh, corner.y);
    }
  }
  MapFit fit;
  fit.width = width;
  fit.height = height;
  fit.unitsPerPixel = std::max((xHigh - xLow) / (width - 2 * margin),
                               (yHigh - yLow) / (height - 2 * margin));
  fit.centre = {xLow + (xHigh - xLow) / 2, yLow + (yHigh - yLow) / 2};
  return fit;
}

std::optional<Cell> nearestNode(Location at, const GridLattice& lattice) {
  const Location uv = inGridAxes(at, lattice);
  const int32_t column = nearestAlong(uv.x, uExtent(lattice));
  const int32_t row = nearestAlong(uv.y, vExtent(lattice));
  if (column < 0 || row < 0) return std::nullopt;
  return Cell{column, row, lattice.nodeIndex(column, row)};
}

std::vector<int32_t> MapPixels::wanted() const {
  std::vector<int32_t> nodes;
  nodes.reserve(node.size());
  for (const int32_t n : node) {
    if (n >= 0) nodes.push_back(n);
  }
  std::sort(nodes.begin(), nodes.end());
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  return nodes;
}

int32_t MapPixels::nodeAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= fit.width || y >= fit.height) return -1;
  return node[static_cast<std::size_t>(y) * static_cast<std::size_t>(fit.width) +
              static_cast<std::size_t>(x)];
}

MapPixels mapPixels(const GridLattice& lattice, int width, int height) {
  MapPixels pixels;
  pixels.fit = fitMap(lattice, width, height);
  pixels.lattice = lattice;
  pixels.node.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto cell = nearestNode(pixels.fit.pointAt(x + 0.5, y + 0.5), lattice);
      pixels.node.push_back(cell ? cell->nodeIndex : -1);
    }
  }
  return pixels;
}

MapClick clickAt(const MapPixels& pixels, int x, int y) {
  MapClick click;
  click.at = pixels.fit.pointAt(x + 0.5, y + 0.5);
  click.inside = placeOn(click.at, pixels.lattice, Method::cell).has_value();
  return click;
}

MapColour MapRamp::colourOf(double value) const {
  return colourAt(high > low ? (value - low) / (high - low) : 0.5);
}

MapColour MapRamp::colourAt(double t) {
  constexpr int kLast = static_cast<int>(std::size(kRampStops)) - 1;
  const double at = std::clamp(t, 0.0, 1.0) * kLast;
  const int stop = std::min(static_cast<int>(at), kLast - 1);
  const double f = at - stop;
  const MapColour& a = kRampStops[stop];
  const MapColour& b = kRampStops[stop + 1];
  return {between(a.red, b.red, f), between(a.green, b.green, f), between(a.blue, b.blue, f)};
}

MapRamp rampOf(const SurfaceNodes& surface) {
  MapRamp ramp;
  bool any = false;
  for (std::size_t i = 0; i < surface.values.size(); ++i) {
    if (surface.blank[i]) continue;
    const double z = surface.values[i];
    ramp.low = any ? std::min(ramp.low, z) : z;
    ramp.high = any ? std::max(ramp.high, z) : z;
    any = true;
  }
  return ramp;
}

MapPicture layoutMap(const MapPixels& pixels, const SurfaceNodes& surface) {
  MapPicture picture;
  picture.width = pixels.fit.width;
  picture.height = pixels.fit.height;
  picture.ramp = rampOf(surface);
  picture.pixels.reserve(pixels.node.size());
  for (const int32_t node : pixels.node) {
    const long entry = node < 0 ? -1 : surface.entryOf(node);
    const bool shown = entry >= 0 && surface.blank[static_cast<std::size_t>(entry)] == 0;
    picture.pixels.push_back(
        shown ? picture.ramp.colourOf(surface.values[static_cast<std::size_t>(entry)])
              : kMapGrey);
  }
  picture.legend = legendOf(picture.ramp, picture.height);
  paint(picture, picture.legend.panel);
  const MapRect& strip = picture.legend.strip;
  for (int i = 0; i < strip.width; ++i) {
    paint(picture, {strip.x + i, strip.y, 1, strip.height,
                    MapRamp::colourAt(static_cast<double>(i) / (strip.width - 1))});
  }
  return picture;
}

std::vector<MapRect> crossAt(const MapFit& fit, Location at) {
  double x = 0, y = 0;
  fit.pixelOf(at, x, y);
  // Far off the window the cross is not shown; ints must not overflow.
  if (!(std::fabs(x) < 1e6 && std::fabs(y) < 1e6)) return {};
  const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  constexpr int kArm = 8;
  const MapColour black{0, 0, 0}, white{255, 255, 255};
  return {{cx - kArm - 1, cy - 1, 2 * kArm + 3, 3, black},
          {cx - 1, cy - kArm - 1, 3, 2 * kArm + 3, black},
          {cx - kArm, cy, 2 * kArm + 1, 1, white},
          {cx, cy - kArm, 1, 2 * kArm + 1, white}};
}

std::string mapTitle(Location at) {
  return "Virtual Borehole map: " + shortest(at.x) + ", " + shortest(at.y);
}

}  // namespace borehole
