/*
 * Turns a grid lattice and a surface's node values into a map picture. fitMap picks a centre and
 * one map-units-per-pixel scale so that the lattice's turned extent fits the plot box, and
 * MapFit::pointAt and pixelOf convert between pixels and map points with it. mapPixels records
 * each pixel's nearest node once, and layoutMap then colours the plot from SurfaceNodes by that
 * node. After filling every pixel, layoutMap paints the well traces, frame and ticks, legend,
 * scale bar and, for a turned grid, a north arrow over it. Text is collected as labels rather than
 * drawn, and clickAt maps a pixel back to a map point, snapping to a nearby pick.
 */
#include "frame/map_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "core/text_format.h"
#include "frame/view_keys.h"
#include "model/column/interpolation.h"

namespace borehole {
namespace {

// One axis of a lattice's extent, in its own axes.
struct AxisExtent {
  double first = 0, spacing = 0;  // the first node and the step between nodes
  double low = 0, high = 0;       // the extent's edges
  int32_t count = 0;
};

// The edges are ordered whichever way first and last run. For example, first 0, last 100, spacing
// 10 with pixel registration gives low -5 and high 105; with node registration and 11 nodes it
// gives 0 and 100.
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
  // Inverts the 2x2 map from (dx, dy) to (u, v), with u = uFromX·dx + uFromY·dy and v = vFromX·dx
  // + vFromY·dy, then adds the origin back.
  const double det = a.uFromX * a.vFromY - a.uFromY * a.vFromX;
  return {a.xOrigin + (a.vFromY * uv.x - a.uFromY * uv.y) / det,
          a.yOrigin + (a.uFromX * uv.y - a.vFromX * uv.x) / det};
}

// The node along one axis nearest t, or -1 outside the extent.
int32_t nearestAlong(double t, const AxisExtent& axis) {
  // Negated so that a NaN coordinate also counts as outside.
  if (!(t >= axis.low && t <= axis.high)) return -1;
  if (axis.count == 1) return 0;
  // Rounds to the nearest node. With first 0 and spacing 10, t 14 gives 1 and t 15 gives 2. The
  // clamp pulls a raster's half-step rim back onto the end nodes: t 104 with 11 nodes gives 10.
  const double steps = std::floor((t - axis.first) / axis.spacing + 0.5);
  return static_cast<int32_t>(std::clamp(steps, 0.0, static_cast<double>(axis.count - 1)));
}

// b - a is computed as int, so a falling channel works: a 200, b 100, f 0.25 gives 175.
uint8_t between(uint8_t a, uint8_t b, double f) {
  return static_cast<uint8_t>(std::lround(a + (b - a) * f));
}

// Clips the rectangle to the picture. The pixels vector must already hold width × height entries.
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
constexpr int kTickLength = 5;
constexpr int kScaleBarMost = 120;  // pixels
constexpr MapColour kTrace{0, 0, 0};

bool within(const MapBox& box, int x, int y) {
  return x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
}

// A fixed 9 pixels per byte, so each byte of a multi-byte character adds a glyph's width.
int textWidth(const std::string& text) { return kGlyphWidth * static_cast<int>(text.size()); }

// Only records the text and its position; no pixel changes.
void write(MapPicture& picture, int x, int y, std::string text) {
  picture.labels.push_back({x, y, std::move(text)});
}

// The pixel under a map point, or none far off the window (ints must not
// overflow).
std::optional<std::pair<int, int>> pixelUnder(const MapFit& fit, Location at) {
  double x = 0, y = 0;
  fit.pixelOf(at, x, y);
  // The 1e6 bound keeps the int cast defined and leaves room for later offsets and differences;
  // the negated test also turns NaN away.
  if (!(std::fabs(x) < 1e6 && std::fabs(y) < 1e6)) return std::nullopt;
  return std::make_pair(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

// A line of pixels from (x0, y0) to (x1, y1), both ends in, within the plot.
void paintLine(MapPicture& picture, const MapBox& plot, int x0, int y0, int x1, int y1,
               MapColour colour) {
  // Integer line walk with a combined error term (dy is negative): each step moves x, y or both
  // until the far end. Pixels outside the plot are skipped but the walk goes on, so a line that
  // leaves the plot and comes back is drawn in pieces.
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    if (within(plot, x0, y0)) paint(picture, {x0, y0, 1, 1, colour});
    if (x0 == x1 && y0 == y1) return;
    const int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

void paintWell(MapPicture& picture, const MapFit& fit, const MapWell& well) {
  // Reset to none by a far-off point, so the trace breaks there instead of joining across it.
  std::optional<std::pair<int, int>> last;
  for (const Location& point : well.trace) {
    const auto at = pixelUnder(fit, point);
    if (at && last) paintLine(picture, fit.plot, last->first, last->second, at->first, at->second, kTrace);
    // The name goes beside each point whose predecessor had no pixel (the first point, or the
    // first after a far-off stretch), when it falls in the plot.
    if (at && !last && within(fit.plot, at->first, at->second)) {
      write(picture, at->first + 6, at->second - 4, well.name);
    }
    last = at;
  }
  for (const Location& pick : well.picks) {
    // Every pick is recorded, whether or not it is drawn.
    picture.picks.push_back(pick);
    const auto at = pixelUnder(fit, pick);
    if (!at || !within(fit.plot, at->first, at->second)) continue;
    // A 7×7 background square under a 5×5 ink square leaves a one-pixel rim around the marker.
    paint(picture, {at->first - 3, at->second - 3, 7, 7, kMapBackground});
    paint(picture, {at->first - 2, at->second - 2, 5, 5, kMapInk});
  }
}

// The tick's pixel along a side: the value's, floored, one on the far edge
// at the last pixel; -1 beyond the plot. A value a rounding short of a
// pixel's edge stands on that edge.
int tickPixel(double at, int first, int count) {
  // With first 40 and count 100, a value of 139.9999995 floors to 140 and is drawn on 139. A value
  // of 39.2 gives -1.
  const int p = static_cast<int>(std::floor(at + 1e-6));
  if (p == first + count) return p - 1;
  return p >= first && p < first + count ? p : -1;
}

void paintFrame(MapPicture& picture, const MapFit& fit) {
  const MapBox& plot = fit.plot;
  const int right = plot.x + plot.width, bottom = plot.y + plot.height;
  // The four border lines lie one pixel outside the plot, so the plot's own pixels stay as
  // coloured.
  paint(picture, {plot.x - 1, plot.y - 1, plot.width + 2, 1, kMapInk});
  paint(picture, {plot.x - 1, bottom, plot.width + 2, 1, kMapInk});
  paint(picture, {plot.x - 1, plot.y - 1, 1, plot.height + 2, kMapInk});
  paint(picture, {right, plot.y - 1, 1, plot.height + 2, kMapInk});

  // Only the x of pointAt matters here: it depends on the pixel column alone.
  picture.eastings = roundTicks(fit.pointAt(plot.x, 0).x, fit.pointAt(right, 0).x);
  AxisTicks shown = picture.eastings;
  shown.values.clear();
  // Keeps only ticks that land on the plot, with eastingColumns parallel to the kept values.
  // tickLabel still sees the unfiltered ticks, because values are replaced only after the loop.
  for (const double e : picture.eastings.values) {
    double x = 0, y = 0;
    fit.pixelOf({e, fit.centre.y}, x, y);
    const int column = tickPixel(x, plot.x, plot.width);
    if (column < 0) continue;
    shown.values.push_back(e);
    picture.eastingColumns.push_back(column);
    paint(picture, {column, bottom + 1, 1, kTickLength, kMapInk});
    paint(picture, {column, plot.y - 1 - kTickLength, 1, kTickLength, kMapInk});
    const std::string text = tickLabel(e, picture.eastings);
    write(picture, column - textWidth(text) / 2, bottom + 8 + kGlyphAscent, text);
  }
  picture.eastings.values = shown.values;

  // The bottom row gives the lower northing, because pixel rows grow downward.
  picture.northings = roundTicks(fit.pointAt(0, bottom).y, fit.pointAt(0, plot.y).y);
  shown = picture.northings;
  shown.values.clear();
  for (const double n : picture.northings.values) {
    double x = 0, y = 0;
    fit.pixelOf({fit.centre.x, n}, x, y);
    const int row = tickPixel(y, plot.y, plot.height);
    if (row < 0) continue;
    shown.values.push_back(n);
    picture.northingRows.push_back(row);
    paint(picture, {plot.x - 1 - kTickLength, row, kTickLength, 1, kMapInk});
    paint(picture, {right + 1, row, kTickLength, 1, kMapInk});
    const std::string text = tickLabel(n, picture.northings);
    // Right-aligned 8 pixels left of the plot, with the baseline about half a glyph below the tick
    // row.
    write(picture, plot.x - 8 - textWidth(text), row + kGlyphAscent / 2, text);
  }
  picture.northings.values = shown.values;
}

// The legend's top: below the eastings' labels.
int legendTop(const MapPicture& picture) { return picture.height - 60; }

void paintLegend(MapPicture& picture, const MapContent& content) {
  MapLegend& legend = picture.legend;
  const int top = legendTop(picture), left = 10;
  const std::string what = valueSenseName(content.sense);
  legend.title = {left, top + kGlyphAscent,
                  content.sliceName.empty() ? what : content.sliceName + ": " + what};
  legend.strip = {left, top + 17, kLegendStripWidth, kLegendStripHeight, kMapBackground};
  // Column i takes ramp position i / (width - 1), so the first column shows the ramp's start and
  // the last column its end.
  for (int i = 0; i < legend.strip.width; ++i) {
    paint(picture, {legend.strip.x + i, legend.strip.y, 1, legend.strip.height,
                    MapRamp::colourAt(static_cast<double>(i) / (legend.strip.width - 1))});
  }
  // A leading "~" marks ramp ends that are not exact.
  legend.low = {left, legend.strip.y + legend.strip.height + 4 + kGlyphAscent,
                (picture.ramp.exact ? "" : "~") + formatLabelNumber(picture.ramp.low)};
  legend.high = legend.low;
  legend.high.text = (picture.ramp.exact ? "" : "~") + formatLabelNumber(picture.ramp.high);
  // The highest value's text ends below the strip's right end, or further
  // right when the two texts need more room than the strip.
  const int inner = std::max(kLegendStripWidth,
                             textWidth(legend.low.text) + kGlyphWidth + textWidth(legend.high.text));
  legend.high.x = left + inner - textWidth(legend.high.text);
  // The swatches sit 24 pixels right of whichever is wider, the strip with its end texts or the
  // title.
  const int swatch = left + std::max(inner, textWidth(legend.title.text)) + 24;
  legend.blank = {swatch, top + 3, 12, 12, kMapBlank};
  legend.outside = {swatch, top + 23, 12, 12, kMapOutside};
  legend.blankText = {swatch + 18, top + 14, "blank"};
  legend.outsideText = {swatch + 18, top + 34, "outside the grid"};
  paint(picture, legend.blank);
  // The outside grey is dark: a rim of ink shows its square on the black.
  paint(picture, {legend.outside.x - 1, legend.outside.y - 1, legend.outside.width + 2,
                  legend.outside.height + 2, kMapInk});
  paint(picture, legend.outside);
  for (const MapLabel* label : {&legend.title, &legend.low, &legend.high, &legend.blankText,
                                &legend.outsideText}) {
    picture.labels.push_back(*label);
  }
}

void paintScaleBar(MapPicture& picture, const MapFit& fit) {
  // A rounded length near 120 pixels' worth of map units, then drawn at its own pixel length. A
  // bar under 2 pixels is left out, and the bar ends at the plot's right edge.
  picture.scaleLength = roundLength(kScaleBarMost * fit.unitsPerPixel);
  const int length = static_cast<int>(std::lround(picture.scaleLength / fit.unitsPerPixel));
  if (length < 2) return;
  const int top = legendTop(picture);
  const int left = fit.plot.x + fit.plot.width - length;
  picture.scaleBar = {left, top + 24, length, 4, kMapInk};
  paint(picture, picture.scaleBar);
  paint(picture, {left, top + 20, 1, 12, kMapInk});
  paint(picture, {left + length - 1, top + 20, 1, 12, kMapInk});
  const std::string text = shortest(picture.scaleLength);
  write(picture, left + length / 2 - textWidth(text) / 2, top + 14, text);
}

// North is up on the map, whatever way the grid is turned: the arrow says so.
void paintNorthArrow(MapPicture& picture, const MapBox& plot) {
  picture.northArrow = true;
  const int middle = plot.x + plot.width - 14;
  paint(picture, {middle - 8, plot.y + 3, 17, 44, kMapBackground});
  write(picture, middle - 4, plot.y + 17, "N");
  // Rows 1, 3, …, 11 pixels wide form the arrowhead below the "N", followed by a 16-pixel stem.
  for (int r = 0; r < 6; ++r) paint(picture, {middle - r, plot.y + 21 + r, 2 * r + 1, 1, kMapInk});
  paint(picture, {middle, plot.y + 27, 1, 16, kMapInk});
}

}  // namespace

// pointAt and pixelOf are inverses about the plot's middle, with y flipped. With plot x 50, width
// 400, centre.x 1000 and 2 units per pixel, pixel 250 gives 1000 and pixel 260 gives 1020.
Location MapFit::pointAt(double x, double y) const {
  return {centre.x + (x - (plot.x + plot.width / 2.0)) * unitsPerPixel,
          centre.y - (y - (plot.y + plot.height / 2.0)) * unitsPerPixel};
}

void MapFit::pixelOf(Location at, double& x, double& y) const {
  x = plot.x + plot.width / 2.0 + (at.x - centre.x) / unitsPerPixel;
  y = plot.y + plot.height / 2.0 - (at.y - centre.y) / unitsPerPixel;
}

MapFit fitMap(const GridLattice& lattice, const MapLayout& layout) {
  const AxisExtent u = uExtent(lattice), v = vExtent(lattice);
  // Turns each corner of the extent onto the map and keeps their bounding box, so a rotated
  // lattice fits whole.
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
  fit.width = layout.width;
  fit.height = layout.height;
  fit.plot = layout.plot;
  // The larger ratio lets both sides fit with one scale; the other side leaves margin. An extent
  // of 1000 by 500 in a 400 by 400 plot gives max(2.5, 1.25) = 2.5.
  fit.unitsPerPixel = std::max((xHigh - xLow) / layout.plot.width,
                               (yHigh - yLow) / layout.plot.height);
  fit.centre = {xLow + (xHigh - xLow) / 2, yLow + (yHigh - yLow) / 2};
  return fit;
}

std::optional<Cell> nearestNode(Location at, const GridLattice& lattice) {
  const Location uv = inGridAxes(at, lattice);
  // Each axis is snapped on its own in the lattice's axes; a point outside either extent has no
  // node.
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
  // Distinct node indices in ascending order, without the -1 of pixels that have no node.
  std::sort(nodes.begin(), nodes.end());
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  return nodes;
}

int32_t MapPixels::nodeAt(int x, int y) const {
  // Row-major lookup; a pixel off the picture has no node.
  if (x < 0 || y < 0 || x >= fit.width || y >= fit.height) return -1;
  return node[static_cast<std::size_t>(y) * static_cast<std::size_t>(fit.width) +
              static_cast<std::size_t>(x)];
}

MapPixels mapPixels(const GridLattice& lattice, const MapLayout& layout) {
  const int width = layout.width, height = layout.height;
  MapPixels pixels;
  pixels.fit = fitMap(lattice, layout);
  pixels.lattice = lattice;
  pixels.node.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Samples each pixel at its centre. Pixels outside the plot are filled too, though layoutMap
      // never reads them.
      const auto cell = nearestNode(pixels.fit.pointAt(x + 0.5, y + 0.5), lattice);
      pixels.node.push_back(cell ? cell->nodeIndex : -1);
    }
  }
  return pixels;
}

MapClick clickAt(const MapPixels& pixels, int x, int y, const std::vector<Location>& picks) {
  MapClick click;
  click.at = pixels.fit.pointAt(x + 0.5, y + 0.5);
  // Starts one beyond kPickReach so that a pick exactly kPickReach pixels away, by the larger of
  // the x and y offsets, still counts. The nearest pick wins, and on a tie the earlier one is
  // kept.
  int nearest = kPickReach + 1;
  for (const Location& pick : picks) {
    const auto at = pixelUnder(pixels.fit, pick);
    if (!at) continue;
    const int reach = std::max(std::abs(at->first - x), std::abs(at->second - y));
    if (reach < nearest) {
      nearest = reach;
      click.at = pick;
    }
  }
  // inside says whether placeOn finds a place for the chosen point on the lattice by Method::cell.
  click.inside = placeOn(click.at, pixels.lattice, Method::cell).has_value();
  return click;
}

MapColour MapRamp::colourOf(double value) const {
  // A flat or empty range (high not above low) takes the ramp's middle colour.
  return colourAt(high > low ? (value - low) / (high - low) : 0.5);
}

MapColour MapRamp::colourAt(double t) {
  constexpr int kLast = static_cast<int>(std::size(kRampStops)) - 1;
  // t is clamped to [0, 1] and spread over the stops; stop is capped so that t = 1 uses the last
  // pair with f = 1. With five stops, t 0.6 gives at 2.4, which is stop 2 with f 0.4.
  const double at = std::clamp(t, 0.0, 1.0) * kLast;
  const int stop = std::min(static_cast<int>(at), kLast - 1);
  const double f = at - stop;
  const MapColour& a = kRampStops[stop];
  const MapColour& b = kRampStops[stop + 1];
  return {between(a.red, b.red, f), between(a.green, b.green, f), between(a.blue, b.blue, f)};
}

MapRamp rampOf(const SurfaceNodes& surface) {
  MapRamp ramp;
  // With no values the ramp keeps MapRamp's own defaults for low and high.
  if (surface.anyValue) {
    ramp.low = surface.low;
    ramp.high = surface.high;
  }
  ramp.exact = surface.exact;
  return ramp;
}

MapPicture layoutMap(const MapPixels& pixels, const SurfaceNodes& surface,
                     const MapContent& content) {
  MapPicture picture;
  picture.width = pixels.fit.width;
  picture.height = pixels.fit.height;
  picture.ramp = rampOf(surface);
  picture.pixels.reserve(pixels.node.size());
  const MapBox& plot = pixels.fit.plot;
  // Row-major index to (x, y). Outside the plot the pixel is background; a pixel with no node, or
  // a node that surface has no entry for, is kMapOutside; a blank entry is kMapBlank; otherwise
  // the pixel takes its value's ramp colour.
  for (std::size_t i = 0; i < pixels.node.size(); ++i) {
    const int x = static_cast<int>(i % static_cast<std::size_t>(picture.width));
    const int y = static_cast<int>(i / static_cast<std::size_t>(picture.width));
    if (!within(plot, x, y)) {
      picture.pixels.push_back(kMapBackground);
      continue;
    }
    const int32_t node = pixels.node[i];
    const long entry = node < 0 ? -1 : surface.entryOf(node);
    if (entry < 0) {
      picture.pixels.push_back(kMapOutside);
    } else if (surface.blank[static_cast<std::size_t>(entry)] != 0) {
      picture.pixels.push_back(kMapBlank);
    } else {
      picture.pixels.push_back(
          picture.ramp.colourOf(surface.values[static_cast<std::size_t>(entry)]));
    }
  }
  // Later painting covers earlier, so the wells lie over the surface and the north arrow's box
  // covers anything under it.
  for (const MapWell& well : content.wells) paintWell(picture, pixels.fit, well);
  paintFrame(picture, pixels.fit);
  paintLegend(picture, content);
  paintScaleBar(picture, pixels.fit);
  const auto& axes = pixels.lattice.axes;
  // fmod gives 0 for every multiple of 360, negative ones included, so the arrow appears only when
  // the grid is actually turned.
  if (axes && std::fmod(axes->rotation, 360.0) != 0) paintNorthArrow(picture, plot);
  return picture;
}

std::vector<MapRect> crossAt(const MapFit& fit, Location at) {
  // Far off the window the cross is not shown.
  const auto pixel = pixelUnder(fit, at);
  if (!pixel) return {};
  const int cx = pixel->first, cy = pixel->second;
  constexpr int kArm = 8;
  const MapColour black{0, 0, 0}, white{255, 255, 255};
  // Black 3-pixel-wide arms under white 1-pixel arms show the cross on light and dark colours
  // alike. These rectangles are not clipped here.
  return {{cx - kArm - 1, cy - 1, 2 * kArm + 3, 3, black},
          {cx - 1, cy - kArm - 1, 3, 2 * kArm + 3, black},
          {cx - kArm, cy, 2 * kArm + 1, 1, white},
          {cx, cy - kArm, 1, 2 * kArm + 1, white}};
}

std::string mapTitle(Location at, double spacing) {
  // The number of decimals follows the spacing, so coordinates show no more precision than the
  // grid resolves.
  const int decimals = coordinateDecimals(spacing);
  return "Virtual Borehole map: " + coordinateText(at.x, decimals) + ", " +
         coordinateText(at.y, decimals);
}

}  // namespace borehole
