#include "frame/map_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/column.h"
#include "support/lattice_of.h"
#include "support/lattice_writer.h"
#include "support/temp_file.h"

namespace borehole {

// For gtest's messages; found beside the type.
void PrintTo(const MapColour& c, std::ostream* out) {
  *out << "(" << int{c.red} << ", " << int{c.green} << ", " << int{c.blue} << ")";
}

namespace {

// 4 x 3 nodes, 100 apart: 0 ... 300 along u (X), 0 ... 200 along v (Y).
GridLattice fourByThree(std::optional<GridAxes> axes = std::nullopt) {
  return nodeLattice(4, 3, 0, 300, 0, 200, axes);
}

// 3 x 2 pixels of 10, centres 5 ... 25 by 5 ... 15: edges 0 ... 30 by 0 ... 20.
GridLattice raster() { return pixelLattice(3, 2, 5, 25, 5, 15, 10, 10); }

// 5 x 1 nodes, 120 apart along X over 0 ... 480, at Y 50: its row reaches 60
// to each side, -10 ... 110.
GridLattice oneRow() { return nodeLattice(5, 1, 0, 480, 50, 50); }

TEST(MapFrame, EachPixelShowsTheNodeNearestThePointUnderItsCentre) {
  // Each extent's larger side fills 480 pixels, centred at pixel 250:
  // the point under pixel (c, r) is centre + ((c + 0.5 - 250) s, -(r + 0.5 - 250) s).
  struct Case {
    const char* what;
    GridLattice lattice;
    int column, row;  // the pixel
    double x, y;      // the point under its centre
    int32_t node;     // -1: outside the grid
  };
  const Case cases[] = {
      // s = 300 / 480 = 0.625, centre (150, 100).
      {"first column", fourByThree(), 10, 250, 0.3125, 99.6875, 4},
      {"left of the first node", fourByThree(), 9, 250, -0.3125, 99.6875, -1},
      {"last node", fourByThree(), 489, 90, 299.6875, 199.6875, 11},
      {"above the last row", fourByThree(), 250, 89, 150.3125, 200.3125, -1},
      {"nearer column 2 than 1", fourByThree(), 329, 250, 199.6875, 99.6875, 6},
      // A quarter turn about (1000, 2000): u runs along +Y, v along -X, so
      // the extent covers X 800 ... 1000, Y 2000 ... 2300; s = 0.625,
      // centre (900, 2150).
      {"rotated, middle", fourByThree(rotatedAxes(1000, 2000, 90, false)), 250, 250, 900.3125,
       2149.6875, 5},
      {"rotated, last column", fourByThree(rotatedAxes(1000, 2000, 90, false)), 250, 10, 900.3125,
       2299.6875, 7},
      {"rotated, beyond the last column", fourByThree(rotatedAxes(1000, 2000, 90, false)), 250, 9,
       900.3125, 2300.3125, -1},
      {"rotated, last row", fourByThree(rotatedAxes(1000, 2000, 90, false)), 90, 250, 800.3125,
       2149.6875, 9},
      {"rotated, beyond the last row", fourByThree(rotatedAxes(1000, 2000, 90, false)), 89, 250,
       799.6875, 2149.6875, -1},
      // s = 30 / 480 = 0.0625, centre (15, 10): the outer edges are the extent.
      {"raster, inside its left edge", raster(), 10, 250, 0.03125, 9.96875, 0},
      {"raster, outside its left edge", raster(), 9, 250, -0.03125, 9.96875, -1},
      {"raster, just past the first pixel", raster(), 170, 249, 10.03125, 10.03125, 4},
      {"raster, just before the edge at 10", raster(), 169, 250, 9.96875, 9.96875, 0},
      // s = 1, centre (240, 50).
      {"one row, its upper reach", oneRow(), 10, 190, 0.5, 109.5, 0},
      {"one row, above its reach", oneRow(), 10, 189, 0.5, 110.5, -1},
      {"one row, its lower reach", oneRow(), 489, 309, 479.5, -9.5, 4},
      {"one row, below its reach", oneRow(), 489, 310, 479.5, -10.5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MapPixels pixels = mapPixels(c.lattice);
    const Location at = pixels.fit.pointAt(c.column + 0.5, c.row + 0.5);
    EXPECT_NEAR(at.x, c.x, 1e-9);
    EXPECT_NEAR(at.y, c.y, 1e-9);
    EXPECT_EQ(pixels.nodeAt(c.column, c.row), c.node);
  }
}

TEST(MapFrame, APointHalfwayBetweenTwoNodesTakesTheLater) {
  EXPECT_EQ(nearestNode({50, 0}, fourByThree())->column, 1);
  EXPECT_EQ(nearestNode({49.999, 0}, fourByThree())->column, 0);
  EXPECT_EQ(nearestNode({300, 150}, fourByThree())->nodeIndex, 11);
  EXPECT_FALSE(nearestNode({300.001, 150}, fourByThree()));
}

TEST(MapFrame, ReadsAtMostOneNodePerPixel) {
  // 2000 x 2000 nodes, 1 apart: s = 1999 / 480, and pixels 10 ... 489 each
  // way fall within the nodes, each on a node of its own.
  GridLattice grid;
  grid.ncols = grid.nrows = 2000;
  grid.xMax = grid.yMax = 1999;
  const std::vector<int32_t> wanted = mapPixels(grid).wanted();
  EXPECT_EQ(wanted.size(), 480u * 480u);
  EXPECT_TRUE(std::adjacent_find(wanted.begin(), wanted.end(), [](int32_t a, int32_t b) {
                return a >= b;
              }) == wanted.end());
  // The 4 x 3 grid: every node, once.
  EXPECT_EQ(mapPixels(fourByThree()).wanted(),
            (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(MapFrame, TheRampRunsThroughItsStopsFromTheLowestValueToTheHighest) {
  struct Case {
    double value;
    MapColour colour;
  };
  const Case cases[] = {
      {0, {40, 60, 160}},    {25, {40, 150, 200}}, {50, {80, 180, 80}},
      {75, {230, 200, 60}},  {100, {170, 60, 40}}, {-5, {40, 60, 160}},
      {105, {170, 60, 40}},
      // Halfway between stops, and 0.4 of the way from the first to the
      // second: 60 + 0.4 * 90 = 96, 160 + 0.4 * 40 = 176.
      {12.5, {40, 105, 180}}, {62.5, {155, 190, 70}}, {87.5, {200, 130, 50}},
      {10, {40, 96, 176}},
      // Rounded to the nearest: 60 + 0.04 * 90 = 63.6, 160 + 0.04 * 40 = 161.6.
      {1, {40, 64, 162}},
  };
  const MapRamp ramp{0, 100};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ramp.colourOf(c.value), c.colour);
  }
  // A flat surface takes the middle stop.
  EXPECT_EQ((MapRamp{7, 7}.colourOf(7)), (MapColour{80, 180, 80}));
}

// The 4 x 3 grid, its nodes 0 ... 100 and node 5 blank at a value far above
// the others, which the ramp must not reach.
SurfaceNodes fourByThreeSurface() {
  SurfaceNodes surface;
  surface.lattice = fourByThree();
  for (int32_t n = 0; n < 12; ++n) {
    surface.nodes.push_back(n);
    surface.values.push_back(50);
    surface.blank.push_back(0);
  }
  surface.values[0] = 0;
  surface.values[11] = 100;
  surface.values[7] = 25;
  surface.values[5] = 1.70141e38;
  surface.blank[5] = 1;
  return surface;
}

TEST(MapFrame, ThePictureColoursEachPixelByItsNodeAndGreysTheRest) {
  const MapPicture picture = layoutMap(mapPixels(fourByThree()), fourByThreeSurface());
  ASSERT_EQ(picture.width, 500);
  ASSERT_EQ(picture.height, 500);
  EXPECT_EQ(picture.ramp.low, 0);
  EXPECT_EQ(picture.ramp.high, 100);
  struct Case {
    const char* what;
    int x, y;
    MapColour colour;
  };
  // The pixels of the first table's cases; node 0 under (10, 409), where
  // y = 100 - 159.5 * 0.625 = 0.3125, and blank node 5 under (170, 250).
  const Case cases[] = {
      {"node 4", 10, 250, {80, 180, 80}},      {"node 11", 489, 90, {170, 60, 40}},
      {"node 0", 10, 409, {40, 60, 160}},      {"node 7 (25)", 489, 250, {40, 150, 200}},
      {"blank node 5", 170, 250, kMapGrey},    {"outside", 9, 250, kMapGrey},
      {"the window's corner", 0, 0, kMapGrey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(picture.pixels[static_cast<std::size_t>(c.y * 500 + c.x)], c.colour);
  }
}

TEST(MapFrame, TheLegendShowsTheRampBetweenItsEndValues) {
  const MapPicture picture = layoutMap(mapPixels(fourByThree()), fourByThreeSurface());
  const MapLegend& legend = picture.legend;
  // Panel 37 high (three paddings of 6, a glyph of 11 and the strip of 8)
  // standing on the bottom margin; the strip's 128 pixels are wider than
  // "0.00" and "100.00" with a glyph between (4 + 1 + 6 glyphs of 9).
  EXPECT_EQ(legend.panel.x, 10);
  EXPECT_EQ(legend.panel.y, 453);
  EXPECT_EQ(legend.panel.width, 140);
  EXPECT_EQ(legend.panel.height, 37);
  EXPECT_EQ(legend.strip.x, 16);
  EXPECT_EQ(legend.strip.y, 476);
  EXPECT_EQ(legend.low.text, "0.00");
  EXPECT_EQ(legend.low.x, 16);
  EXPECT_EQ(legend.low.y, 470);
  EXPECT_EQ(legend.high.text, "100.00");
  EXPECT_EQ(legend.high.x, 16 + 128 - 54);
  EXPECT_EQ(legend.high.y, 470);
  auto at = [&picture](int x, int y) {
    return picture.pixels[static_cast<std::size_t>(y * 500 + x)];
  };
  EXPECT_EQ(at(16, 476), (MapColour{40, 60, 160}));
  EXPECT_EQ(at(143, 483), (MapColour{170, 60, 40}));
  // Column 64: 64 / 127 of the way, 0.0157 past the middle stop.
  EXPECT_EQ(at(80, 480), (MapColour{82, 180, 80}));
  EXPECT_EQ(at(15, 476), kMapGrey);
  EXPECT_EQ(at(16, 484), kMapGrey);
}

TEST(MapFrame, TheCrossStandsOnThePixelUnderTheLocation) {
  const MapFit fit = mapPixels(fourByThree()).fit;
  struct Case {
    Location at;
    int x, y;  // the pixel under it
  };
  // (150, 100) is the window's centre, on the corner of pixel (250, 250);
  // (0.3125, 99.6875) the centre of pixel (10, 250).
  const Case cases[] = {{{150, 100}, 250, 250}, {{0.3125, 99.6875}, 10, 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    const std::vector<MapRect> cross = crossAt(fit, c.at);
    ASSERT_EQ(cross.size(), 4u);
    const MapColour black{0, 0, 0}, white{255, 255, 255};
    const MapRect expected[] = {{c.x - 9, c.y - 1, 19, 3, black},
                                {c.x - 1, c.y - 9, 3, 19, black},
                                {c.x - 8, c.y, 17, 1, white},
                                {c.x, c.y - 8, 1, 17, white}};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(cross[i].x, expected[i].x) << i;
      EXPECT_EQ(cross[i].y, expected[i].y) << i;
      EXPECT_EQ(cross[i].width, expected[i].width) << i;
      EXPECT_EQ(cross[i].height, expected[i].height) << i;
      EXPECT_EQ(cross[i].colour, expected[i].colour) << i;
    }
  }
}

TEST(MapFrame, TheTitleGivesTheLocationAsShortNumbers) {
  EXPECT_EQ(mapTitle({260, 190}), "Virtual Borehole map: 260, 190");
  EXPECT_EQ(mapTitle({0.3125, -1e-05}), "Virtual Borehole map: 0.3125, -1e-05");
}

// A project of one slice, the grid at path: as virtual-borehole-log reads
// it for --at.
Project oneSlice(const std::string& path) {
  Project project;
  project.path = "map.prj";
  project.slices.push_back(Slice{"top", path, {1, 2, 3}, 2});
  return project;
}

const std::string kDemoTopsoil = BOREHOLE_TEST_DATA "/../../examples/grids/topsoil.grd";

// The demo's first grid, 6 x 5 nodes over 0 ... 500 by 0 ... 400 (cells
// 83.33 x 80): s = 500 / 480, centre (250, 200). Pixel (5, 250) lies in the
// margin left of the first column, grey on the map, but within the cell
// rule's band, which reaches a cell below it: the log's --at reads column
// 0, row 2 there, and the click takes it as the log does.
TEST(MapFrame, AClickTakesThePointAsTheLogsAtDoes) {
  const Project project = oneSlice(kDemoTopsoil);
  const GridLattice lattice = readBorehole(project, {{0, 0}}).slices[0].lattice;
  const MapPixels pixels = mapPixels(lattice);
  const MapClick click = clickAt(pixels, 5, 250);
  EXPECT_NEAR(click.at.x, -4.6875, 1e-9);
  EXPECT_NEAR(click.at.y, 200 - 0.5 * 500 / 480, 1e-9);
  EXPECT_EQ(pixels.nodeAt(5, 250), -1);  // the picture's grey
  EXPECT_TRUE(click.inside);
  // The log at the click's point, and at the point as the message writes it.
  for (const Location at : {click.at, Location{-4.6875, 199.4791666}}) {
    const LocationColumn column = readBorehole(project, {at}).columnAt(at);
    ASSERT_TRUE(column.cell.has_value());
    EXPECT_EQ(column.cell->column, 0);
    EXPECT_EQ(column.cell->row, 2);
  }
  // Above the last row, (-4.6875, 449.4791667): refused by both.
  const MapClick above = clickAt(pixels, 5, 10);
  EXPECT_FALSE(above.inside);
  EXPECT_TRUE(isOutside(readBorehole(project, {above.at}).columnAt(above.at)));
  // Beyond the picture, in a window made larger, the same rule.
  const MapClick beyond = clickAt(pixels, 600, 250);
  EXPECT_FALSE(beyond.inside);
}

// Over every pixel of the window, the click and the log agree: on the
// demo's grid and on rotated ones, where the picture's nearest node and
// the cell rule part at the edges.
TEST(MapFrame, EveryPixelsClickAgreesWithTheLog) {
  const LatticeLayout turned{1000, 2000, 10, 20, 4, 3, 30};
  const LatticeLayout back{-350.25, 780, 25, -20, 5, 4, 140};
  auto plane = [](double u, double v) { return 100 + u + 2 * v; };
  const TempFile turnedFile(irapBinaryOf(turned, plane));
  const TempFile backFile(irapAsciiOf(back, plane));
  for (const std::string& path : {kDemoTopsoil, turnedFile.path(), backFile.path()}) {
    SCOPED_TRACE(path);
    const Project project = oneSlice(path);
    const GridLattice lattice = readBorehole(project, {{0, 0}}).slices[0].lattice;
    const MapPixels pixels = mapPixels(lattice);
    std::vector<MapClick> clicks;
    std::vector<Location> points;
    for (int y = 0; y < kMapSize; ++y) {
      for (int x = 0; x < kMapSize; ++x) {
        clicks.push_back(clickAt(pixels, x, y));
        points.push_back(clicks.back().at);
      }
    }
    const Borehole log = readBorehole(project, points);
    int inside = 0, insideOnGrey = 0;
    LocationColumn column;
    for (std::size_t k = 0; k < clicks.size(); ++k) {
      log.columnAt(points[k], column);
      ASSERT_EQ(clicks[k].inside, !isOutside(column))
          << "pixel (" << k % kMapSize << ", " << k / kMapSize << ")";
      inside += clicks[k].inside;
      insideOnGrey += clicks[k].inside && pixels.node[k] < 0;
    }
    // Neither all nor none, and the band beyond the first column and row.
    EXPECT_GT(inside, 0);
    EXPECT_LT(inside, kMapSize * kMapSize);
    EXPECT_GT(insideOnGrey, 0);
  }
}

}  // namespace
}  // namespace borehole
