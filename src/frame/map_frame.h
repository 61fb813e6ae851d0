// The map window's picture as data: slice 0's surface seen from above, its
// extent fitted into the window, each pixel coloured by the grid node
// nearest its centre on a ramp of the surface's values, a legend strip of
// the ramp and a cross at the location. Pixels are counted from the
// window's top-left corner, x to the right and y down; pixel (c, r) covers
// c ... c + 1 by r ... r + 1, its centre at (c + 0.5, r + 0.5).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/lattice.h"
#include "model/surface_map.h"

namespace borehole {

constexpr int kMapSize = 500;    // the window's width and height, pixels
constexpr int kMapMargin = 10;   // kept clear on each side of the extent

// A colour as the window's pixels hold it, 0 to 255 each.
struct MapColour {
  uint8_t red = 0, green = 0, blue = 0;
};
inline bool operator==(const MapColour& a, const MapColour& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Blank nodes, the area outside the grid and the legend's panel.
constexpr MapColour kMapGrey{64, 64, 64};

// The ramp's colours at 0, 1/4, 1/2, 3/4 and 1 of the way from the lowest
// value to the highest; between two stops each component runs linearly,
// rounded to the nearest integer.
constexpr MapColour kRampStops[] = {
    {40, 60, 160}, {40, 150, 200}, {80, 180, 80}, {230, 200, 60}, {170, 60, 40}};

// How the map's pixels stand on the map: one scale on both axes, north up.
struct MapFit {
  int width = kMapSize, height = kMapSize;  // the window, pixels
  double unitsPerPixel = 1;                 // map units, both axes
  Location centre;  // the map point at the window's centre

  // The map point at pixel coordinates (x, y), x to the right and y down
  // from the top-left corner: a pixel's centre is (c + 0.5, r + 0.5).
  Location pointAt(double x, double y) const;
  // The pixel coordinates of a map point, the inverse of pointAt.
  void pixelOf(Location at, double& x, double& y) const;
};

// The extent of lattice (grid passes checkLattice) fitted into a width x
// height window less margin pixels on each side: the scale that fits the
// larger of the extent's two sides on the map (the bounding box of its
// corners, for a lattice with axes of its own), centred. The extent runs
// from the first node to the last; a raster's, from its outer pixel edges;
// an axis of one node reaches half a node spacing (nodeSpacing) to each
// side of it, as far as the other nodes' cells would.
MapFit fitMap(const GridLattice& lattice, int width = kMapSize, int height = kMapSize,
              int margin = kMapMargin);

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
MapPixels mapPixels(const GridLattice& lattice, int width = kMapSize, int height = kMapSize);

// A left click on pixel (x, y) of the map window: the map point under the
// pixel's centre (fit.pointAt(x + 0.5, y + 0.5)), and whether slice 0's
// lattice holds it by the window's rule, the cell rule: placeOn, the test
// a column and virtual-borehole-log's --at make, not the picture's
// nearest node (the cell rule's band reaches a cell beyond the first
// node, where the picture is grey). Any pixel of the window, the picture's
// or beyond it.
struct MapClick {
  Location at;
  bool inside = false;
};
MapClick clickAt(const MapPixels& pixels, int x, int y);

// The ramp from low to high: kRampStops spread over it.
struct MapRamp {
  double low = 0, high = 0;
  // value's colour: below low the first stop, above high the last; where
  // low equals high, the middle stop.
  MapColour colourOf(double value) const;
  // The colour a fraction t of the way along the ramp (0 ... 1; clamped).
  static MapColour colourAt(double t);
};

// The lowest and highest value of the nodes surface holds that are not
// blank; 0 and 0 when there are none.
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

// The legend: a panel in the window's bottom-left corner holding the ramp
// as a strip, the lowest value at its left end and the highest at its
// right, each labelled above its end ("%4.2f").
constexpr int kLegendStripWidth = 128;
constexpr int kLegendStripHeight = 8;
struct MapLegend {
  MapRect panel;
  MapRect strip;  // pixel column i of the strip: ramp at i / (width - 1)
  MapLabel low, high;
};

struct MapPicture {
  int width = 0, height = 0;
  // Each pixel's colour, rows from the top, the legend painted in: the
  // picture drawn pixel for pixel.
  std::vector<MapColour> pixels;
  MapRamp ramp;
  MapLegend legend;  // the labels are the drawing's to write
};

// The picture of surface (read at pixels.wanted()) in pixels: each pixel
// the ramp's colour of its node's value, grey where its node is blank or
// it has none.
MapPicture layoutMap(const MapPixels& pixels, const SurfaceNodes& surface);

// The cross that marks at: a white bar of 1 pixel across and of 17 along,
// centred on the pixel under at, each way, on black bars a pixel wider on
// every side. Black bars first: draw in order.
std::vector<MapRect> crossAt(const MapFit& fit, Location at);

// "Virtual Borehole map: X, Y", X and Y by shortest.
std::string mapTitle(Location at);

}  // namespace borehole
