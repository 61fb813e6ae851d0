// The map window's picture as data: slice 0's surface seen from above, its
// extent fitted into the window's plot, each pixel coloured by the grid node
// nearest its centre on a ramp of the surface's values, a frame of
// coordinate ticks, a legend, a scale bar, the wells and a cross at the
// location. Pixels are counted from the
// window's top-left corner, x to the right and y down; pixel (c, r) covers
// c ... c + 1 by r ... r + 1, its centre at (c + 0.5, r + 0.5).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/lattice.h"
#include "core/value_sense.h"
#include "frame/map_ticks.h"
#include "model/section/surface_map.h"

namespace borehole {

// A box of pixels: x ... x + width by y ... y + height.
struct MapBox {
  int x = 0, y = 0, width = 0, height = 0;
};

// The window's size and the plot in it, where the surface is drawn.
struct MapLayout {
  int width = 0, height = 0;
  MapBox plot;
};

// The map window: the plot 480 pixels square, with room at its left for
// the northings (10 glyphs), below it for the eastings, and below those for
// the legend and the scale bar.
constexpr MapLayout kMapWindow{600, 590, {100, 20, 480, 480}};

// A colour as the window's pixels hold it, 0 to 255 each.
struct MapColour {
  uint8_t red = 0, green = 0, blue = 0;
};
inline bool operator==(const MapColour& a, const MapColour& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Blank nodes, and the area of the plot outside the grid: two greys a
// reader tells apart; the window around the plot, and its frame and text.
constexpr MapColour kMapBlank{150, 150, 150};
constexpr MapColour kMapOutside{64, 64, 64};
constexpr MapColour kMapBackground{0, 0, 0};
constexpr MapColour kMapInk{255, 255, 255};

// The ramp's colours at 0, 1/4, 1/2, 3/4 and 1 of the way from the lowest
// value to the highest; between two stops each component runs linearly,
// rounded to the nearest integer.
constexpr MapColour kRampStops[] = {
    {40, 60, 160}, {40, 150, 200}, {80, 180, 80}, {230, 200, 60}, {170, 60, 40}};

// How the map's pixels stand on the map: one scale on both axes, north up.
struct MapFit {
  int width = kMapWindow.width, height = kMapWindow.height;  // the window, pixels
  MapBox plot = kMapWindow.plot;
  double unitsPerPixel = 1;  // map units, both axes
  Location centre;           // the map point at the plot's centre

  // The map point at pixel coordinates (x, y), x to the right and y down
  // from the top-left corner: a pixel's centre is (c + 0.5, r + 0.5).
  Location pointAt(double x, double y) const;
  // The pixel coordinates of a map point, the inverse of pointAt.
  void pixelOf(Location at, double& x, double& y) const;
};

// The extent of lattice (grid passes checkLattice) fitted into layout's
// plot: the scale that fits the larger of the extent's two sides on the map
// (the bounding box of its corners, for a lattice with axes of its own),
// centred. The extent runs from the first node to the last; a raster's,
// from its outer pixel edges; an axis of one node reaches half a node
// spacing (nodeSpacing) to each side of it, as far as the other nodes'
// cells would.
MapFit fitMap(const GridLattice& lattice, const MapLayout& layout = kMapWindow);

// The node of lattice nearest at (a map point), or none outside the
// lattice's extent as fitMap takes it (its edges included). In the
// lattice's own axes each coordinate is rounded to the nearest node; a
// point halfway between two nodes takes the later.
std::optional<Cell> nearestNode(Location at, const GridLattice& lattice);

// Each pixel's node: the one nearest the map point under its centre.
struct MapPixels {
  MapFit fit;
  GridLattice lattice;
  std::vector<int32_t> node;  // per pixel, rows from the top; -1 outside

  // The nodes the pixels show, ascending without repeats: at most one per
  // pixel, the only nodes the map reads.
  std::vector<int32_t> wanted() const;
  // The node under pixel (x, y) (-1 outside the grid or the window).
  int32_t nodeAt(int x, int y) const;
};
MapPixels mapPixels(const GridLattice& lattice, const MapLayout& layout = kMapWindow);

// A left click on pixel (x, y) of the map window: the map point under the
// pixel's centre (fit.pointAt(x + 0.5, y + 0.5)), or the nearest of picks
// (map points) whose pixel lies within kPickReach pixels of (x, y) each
// way, exactly; and whether slice 0's
// lattice holds it by the window's rule, the cell rule: placeOn, the test
// a column and virtual-borehole-log's --at make, not the picture's
// nearest node (the cell rule's band reaches a cell beyond the first
// node, where the picture is grey). Any pixel of the window, the picture's
// or beyond it.
struct MapClick {
  Location at;
  bool inside = false;
};
constexpr int kPickReach = 4;
MapClick clickAt(const MapPixels& pixels, int x, int y, const std::vector<Location>& picks = {});

// The ramp from low to high: kRampStops spread over it.
struct MapRamp {
  double low = 0, high = 0;
  bool exact = true;  // of every node (else the legend writes them "~")
  // value's colour: below low the first stop, above high the last; where
  // low equals high, the middle stop.
  MapColour colourOf(double value) const;
  // The colour a fraction t of the way along the ramp (0 ... 1; clamped).
  static MapColour colourAt(double t);
};

// The surface's lowest and highest value over all its nodes that are not
// blank (surface.low, surface.high, as its reading found them); 0 and 0
// when there are none.
MapRamp rampOf(const SurfaceNodes& surface);

// Text that starts at (x, y), on its baseline, in pixels.
struct MapLabel {
  int x = 0, y = 0;
  std::string text;
};

// A rectangle of pixels: x ... x + width by y ... y + height.
struct MapRect {
  int x = 0, y = 0, width = 0, height = 0;
  MapColour colour;
};

// The legend, below the plot's eastings at the window's left: a title
// naming the slice and what its values are ("Top: depth"), the ramp as a
// strip with its lowest value below its left end and its highest below its
// right ("%4.2f"), and a swatch of each grey with its words, "blank" and
// "outside the grid", 24 pixels right of the title and of the strip's texts.
constexpr int kLegendStripWidth = 128;
constexpr int kLegendStripHeight = 8;
struct MapLegend {
  MapLabel title;
  MapRect strip;  // pixel column i of the strip: ramp at i / (width - 1)
  MapLabel low, high;
  MapRect blank, outside;  // the swatches
  MapLabel blankText, outsideText;
};

// A well on the map: its trace (map points from the head down), its name
// at the head, and its picks of slice 0.
struct MapWell {
  std::string name;
  std::vector<Location> trace;
  std::vector<Location> picks;
};

// What the picture says beside the surface.
struct MapContent {
  std::string sliceName;  // slice 0's
  ValueSense sense = ValueSense::elevation;
  std::vector<MapWell> wells;
};

struct MapPicture {
  int width = 0, height = 0;
  // Each pixel's colour, rows from the top, all but the texts painted in:
  // the picture drawn pixel for pixel.
  std::vector<MapColour> pixels;
  MapRamp ramp;
  MapLegend legend;
  // Every text, the legend's too, in the order written: the drawing's to
  // write, in kMapInk.
  std::vector<MapLabel> labels;
  // Where the frame's ticks stand: the pixel column of each easting (on the
  // top and bottom sides) and the pixel row of each northing (left and
  // right), with their values' ticks.
  std::vector<int> eastingColumns, northingRows;
  AxisTicks eastings, northings;
  MapRect scaleBar;  // the bar; its length is scaleLength map units
  double scaleLength = 0;
  bool northArrow = false;
  std::vector<Location> picks;  // every well's, for clickAt
};

// The picture of surface (read at pixels.wanted()) in pixels, with what
// content says:
// - each pixel of the plot the ramp's colour of its node's value,
//   kMapBlank where its node is blank, kMapOutside where it has none; the
//   rest of the window kMapBackground;
// - a frame of kMapInk a pixel outside the plot, and ticks 5 pixels long
//   outward from it at round eastings (top and bottom) and northings (left
//   and right; roundTicks of what the plot spans), each at the pixel under
//   its value (pixelOf, floored; one on the plot's far edge at its last
//   pixel); the eastings labelled below the plot, centred on their ticks,
//   the northings left of it, ending 8 pixels before the frame;
// - the legend (MapLegend);
// - a scale bar at the plot's right, below the eastings: the longest round
//   length (roundLength) of at most 120 pixels, labelled above;
// - on a grid whose axes are rotated, a north arrow with an "N" at the
//   plot's top-right corner;
// - each well's trace as a black line through its points, its name right
//   of its head, and a white dot, 5 pixels square on black, at each pick.
MapPicture layoutMap(const MapPixels& pixels, const SurfaceNodes& surface,
                     const MapContent& content = {});

// The cross that marks at: a white bar of 1 pixel across and of 17 along,
// centred on the pixel under at, each way, on black bars a pixel wider on
// every side. Black bars first: draw in order.
std::vector<MapRect> crossAt(const MapFit& fit, Location at);

// "Virtual Borehole map: X, Y", X and Y to a hundredth of spacing (slice
// 0's node spacing: coordinateText of coordinateDecimals).
std::string mapTitle(Location at, double spacing);

}  // namespace borehole
