#include "frame/map_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frame/map_wells.h"
#include "model/column/column.h"
#include "support/lattice_of.h"
#include "support/lattice_writer.h"
#include "support/temp_file.h"

namespace borehole {

bool operator==(const Location& a, const Location& b) { return a.x == b.x && a.y == b.y; }
void PrintTo(const Location& at, std::ostream* out) { *out << "(" << at.x << ", " << at.y << ")"; }

// For gtest's messages; found beside the type.
void PrintTo(const MapColour& c, std::ostream* out) {
  *out << "(" << int{c.red} << ", " << int{c.green} << ", " << int{c.blue} << ")";
}

namespace {

// A window of 500 x 500 pixels, its plot all but a margin of 10: the
// worked examples' geometry.
const MapLayout kSquare{500, 500, {10, 10, 480, 480}};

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
    const MapPixels pixels = mapPixels(c.lattice, kSquare);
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
  const std::vector<int32_t> wanted = mapPixels(grid, kSquare).wanted();
  EXPECT_EQ(wanted.size(), 480u * 480u);
  EXPECT_TRUE(std::adjacent_find(wanted.begin(), wanted.end(), [](int32_t a, int32_t b) {
                return a >= b;
              }) == wanted.end());
  // The 4 x 3 grid: every node, once.
  EXPECT_EQ(mapPixels(fourByThree(), kSquare).wanted(),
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
// the others, which the ramp must not reach. Its reading found the
// extremes -20 and 120 among all its nodes (readSurface): the ramp runs
// between those, not between the nodes the pixels show.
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
  surface.low = -20;
  surface.high = 120;
  surface.anyValue = true;
  return surface;
}

// Regression: blank nodes and the area outside the grid were one grey, and
// the ramp ran between the values of the nodes shown, not the surface's.
TEST(MapFrame, ThePictureColoursEachPixelByItsNodeAndTellsBlankFromOutside) {
  const MapPicture picture = layoutMap(mapPixels(fourByThree(), kSquare), fourByThreeSurface());
  ASSERT_EQ(picture.width, 500);
  ASSERT_EQ(picture.height, 500);
  EXPECT_EQ(picture.ramp.low, -20);
  EXPECT_EQ(picture.ramp.high, 120);
  struct Case {
    const char* what;
    int x, y;
    MapColour colour;
  };
  // The pixels of the first table's cases; node 0 under (10, 409), where
  // y = 100 - 159.5 * 0.625 = 0.3125, and blank node 5 under (170, 250).
  // On the ramp from -20 to 120, 50 lies halfway, on the middle stop; 0 at
  // 1/7, 4/7 of the way from the first stop to the second: 60 + 4/7 * 90 =
  // 111.4, 160 + 4/7 * 40 = 182.9; 100 at 6/7, 3/7 from the fourth to the
  // fifth: 230 - 3/7 * 60 = 204.3, 200 - 3/7 * 140 = 140, 60 - 3/7 * 20 = 51.4.
  const Case cases[] = {
      {"node 4 (50)", 10, 250, {80, 180, 80}},
      {"node 11 (100)", 489, 90, {204, 140, 51}},
      {"node 0 (0)", 10, 409, {40, 111, 183}},
      {"blank node 5", 170, 250, kMapBlank},
      {"in the plot, above the grid", 250, 60, kMapOutside},
      {"left of the plot, beyond its ticks", 3, 250, kMapBackground},
      {"the window's corner", 0, 0, kMapBackground},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(picture.pixels[static_cast<std::size_t>(c.y * 500 + c.x)], c.colour);
  }
}

TEST(MapFrame, TheLegendNamesTheSliceWhatItsValuesAreAndBothGreys) {
  MapContent content;
  content.sliceName = "Top";
  content.sense = ValueSense::depth;
  const MapPicture picture =
      layoutMap(mapPixels(fourByThree(), kSquare), fourByThreeSurface(), content);
  const MapLegend& legend = picture.legend;
  // The legend's top 60 pixels above the window's bottom, at 440: the title
  // on the baseline 451, the strip at 457, the ends' values 4 + 11 below
  // it; the swatches 24 pixels right of the strip's 128.
  struct Text {
    const MapLabel& label;
    int x, y;
    const char* text;
  };
  const Text texts[] = {{legend.title, 10, 451, "Top: depth"},
                        {legend.low, 10, 480, "-20.00"},
                        {legend.high, 10 + 128 - 54, 480, "120.00"},
                        {legend.blankText, 180, 454, "blank"},
                        {legend.outsideText, 180, 474, "outside the grid"}};
  for (const Text& t : texts) {
    SCOPED_TRACE(t.text);
    EXPECT_EQ(t.label.text, t.text);
    EXPECT_EQ(t.label.x, t.x);
    EXPECT_EQ(t.label.y, t.y);
    // Every text is written.
    EXPECT_TRUE(std::any_of(picture.labels.begin(), picture.labels.end(),
                            [&t](const MapLabel& l) { return l.text == t.text && l.x == t.x; }));
  }
  auto at = [&picture](int x, int y) {
    return picture.pixels[static_cast<std::size_t>(y * 500 + x)];
  };
  EXPECT_EQ(at(10, 457), (MapColour{40, 60, 160}));
  EXPECT_EQ(at(137, 464), (MapColour{170, 60, 40}));
  // Column 64: 64 / 127 of the way, 0.0157 past the middle stop.
  EXPECT_EQ(at(74, 460), (MapColour{82, 180, 80}));
  EXPECT_EQ(at(162, 443), kMapBlank);
  EXPECT_EQ(at(173, 454), kMapBlank);
  EXPECT_EQ(at(162, 463), kMapOutside);
  EXPECT_FALSE(kMapBlank == kMapOutside);
  // Elevations say so, and a long name moves the swatches right of it.
  content.sliceName = "Base of the reservoir";
  content.sense = ValueSense::elevation;
  const MapPicture named =
      layoutMap(mapPixels(fourByThree(), kSquare), fourByThreeSurface(), content);
  EXPECT_EQ(named.legend.title.text, "Base of the reservoir: elevation");
  EXPECT_EQ(named.legend.blank.x, 10 + 32 * 9 + 24);
}

// The demo's first grid, 6 x 5 nodes over 0 ... 500 by 0 ... 400, in the
// window's plot (100 ... 580 by 20 ... 500): s = 500 / 480, centre (250,
// 200) at pixel (340, 260). The plot spans X 0 ... 500 and Y -50 ... 450:
// ticks every 100, X = 100 at pixel 340 - 150 / s = 196, Y = 100 at 260 +
// 100 / s = 356; X = 500 on the plot's far edge stands on its last pixel.
TEST(MapFrame, TheFrameTicksRoundNumbersAtTheirPixels) {
  const MapPicture picture = layoutMap(mapPixels(nodeLattice(6, 5, 0, 500, 0, 400)),
                                       SurfaceNodes{});
  EXPECT_EQ(picture.eastings.values, (std::vector<double>{0, 100, 200, 300, 400, 500}));
  EXPECT_EQ(picture.eastingColumns, (std::vector<int>{100, 196, 292, 388, 484, 579}));
  EXPECT_EQ(picture.northings.values, (std::vector<double>{0, 100, 200, 300, 400}));
  EXPECT_EQ(picture.northingRows, (std::vector<int>{452, 356, 260, 164, 68}));
  auto at = [&picture](int x, int y) {
    return picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
  };
  struct Mark {
    const char* what;
    int x, y;
  };
  const Mark ink[] = {{"the frame's left side", 99, 300},  {"its right side", 580, 300},
                      {"its top", 300, 19},               {"its bottom", 300, 500},
                      {"X 100 below", 196, 505},          {"X 100 above", 196, 14},
                      {"Y 100 left", 94, 356},            {"Y 100 right", 585, 356}};
  for (const Mark& m : ink) {
    SCOPED_TRACE(m.what);
    EXPECT_EQ(at(m.x, m.y), kMapInk);
  }
  EXPECT_EQ(at(197, 505), kMapBackground);  // a tick is one pixel wide
  EXPECT_EQ(at(196, 506), kMapBackground);  // and 5 long
  // Labels centred below the eastings' ticks and ending 8 pixels left of
  // the frame beside the northings': "100" is 27 pixels wide.
  auto written = [&picture](const std::string& text, int x, int y) {
    return std::any_of(picture.labels.begin(), picture.labels.end(), [&](const MapLabel& l) {
      return l.text == text && l.x == x && l.y == y;
    });
  };
  EXPECT_TRUE(written("100", 196 - 13, 519));
  EXPECT_TRUE(written("0", 100 - 4, 519));
  EXPECT_TRUE(written("100", 100 - 8 - 27, 356 + 5));
  EXPECT_TRUE(written("400", 100 - 8 - 27, 68 + 5));
  // The scale bar: 120 pixels are 125 units, so 100, 96 pixels, at the
  // plot's right.
  EXPECT_EQ(picture.scaleLength, 100);
  EXPECT_EQ(picture.scaleBar.x, 580 - 96);
  EXPECT_EQ(picture.scaleBar.width, 96);
  EXPECT_TRUE(written("100", 484 + 48 - 13, 590 - 60 + 14));
  EXPECT_FALSE(picture.northArrow);
  // Turned, the grid's north is no longer up the plot: an arrow says
  // where it is.
  const MapPicture turned = layoutMap(
      mapPixels(nodeLattice(6, 5, 0, 500, 0, 400, rotatedAxes(0, 0, 140, false))),
      SurfaceNodes{});
  EXPECT_TRUE(turned.northArrow);
  EXPECT_TRUE(std::any_of(turned.labels.begin(), turned.labels.end(),
                          [](const MapLabel& l) { return l.text == "N"; }));
}

TEST(MapFrame, TicksAreRoundStepsOfFourToSixASide) {
  struct Case {
    double low, high;
    double step;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {0, 500, 100, {"0", "100", "200", "300", "400", "500"}},
      {-50, 450, 100, {"0", "100", "200", "300", "400"}},
      // 2 gives 7, 2.5 six.
      {0, 13, 2.5, {"0.0", "2.5", "5.0", "7.5", "10.0", "12.5"}},
      {1000, 1035, 10, {"1000", "1010", "1020", "1030"}},
      {456789.3, 457012.9, 50, {"456800", "456850", "456900", "456950", "457000"}},
      {-0.7, 0.3, 0.2, {"-0.6", "-0.4", "-0.2", "0.0", "0.2"}},
      {0, 1.3, 0.25, {"0.00", "0.25", "0.50", "0.75", "1.00", "1.25"}},
      // 5 gives 7 and 10 three: as near 5 either way, the fewer.
      {4, 36, 10, {"10", "20", "30"}},
      // Never below 0.01, the second decimal.
      {0.001, 0.02, 0.01, {"0.01", "0.02"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + " ... " + std::to_string(c.high));
    const AxisTicks ticks = roundTicks(c.low, c.high);
    EXPECT_DOUBLE_EQ(ticks.step, c.step);
    std::vector<std::string> labels;
    for (const double v : ticks.values) labels.push_back(tickLabel(v, ticks));
    EXPECT_EQ(labels, c.labels);
  }
  EXPECT_TRUE(roundTicks(5, 5).values.empty());
  EXPECT_TRUE(roundTicks(0, INFINITY).values.empty());
  EXPECT_EQ(roundLength(125), 100);
  EXPECT_EQ(roundLength(0.3), 0.2);
  EXPECT_EQ(roundLength(5), 5);
  EXPECT_EQ(roundLength(0), 0);
}

TEST(MapFrame, TheCrossStandsOnThePixelUnderTheLocation) {
  const MapFit fit = mapPixels(fourByThree(), kSquare).fit;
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

// Regression: the title gave 16 digits a coordinate.
TEST(MapFrame, TheTitleGivesTheLocationToAHundredthOfTheNodeSpacing) {
  struct Case {
    Location at;
    double spacing;
    const char* title;
  };
  const Case cases[] = {
      {{260, 190}, 120, "Virtual Borehole map: 260, 190"},
      // A tie goes to the even.
      {{380.5, 100.5}, 120, "Virtual Borehole map: 380, 100"},
      {{456789.123456789, 6781234.987654321}, 25, "Virtual Borehole map: 456789.1, 6781235"},
      {{0.3125, -1e-05}, 0.5, "Virtual Borehole map: 0.312, 0"},
      {{12.5, 7}, 10, "Virtual Borehole map: 12.5, 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(mapTitle(c.at, c.spacing), c.title);
  }
}

// A click within reach of a well's pick reads the column at the pick.
TEST(MapFrame, AClickNearAPickTakesThePick) {
  const MapPixels pixels = mapPixels(fourByThree(), kSquare);
  // (150.3, 100.2) lies under pixel (250, 249): 250 + 0.3 / 0.625, 250 - 0.2 / 0.625.
  const std::vector<Location> picks = {{150.3, 100.2}, {20, 20}};
  struct Case {
    int x, y;
    double atX, atY;
  };
  const Case cases[] = {{250, 249, 150.3, 100.2},
                        {254, 245, 150.3, 100.2},
                        // Beyond the reach: the point under the pixel.
                        {255, 249, 150 + 5.5 * 0.625, 100 + 0.5 * 0.625}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    const MapClick click = clickAt(pixels, c.x, c.y, picks);
    EXPECT_DOUBLE_EQ(click.at.x, c.atX);
    EXPECT_DOUBLE_EQ(click.at.y, c.atY);
    EXPECT_TRUE(click.inside);
  }
}

// On the 4 x 3 grid's square window (0.625 units a pixel, (150, 100) at
// pixel (250, 250)): a well from (125, 75), under pixel (210, 290), to
// (200, 75), under (330, 290), its pick at (150, 75), under (250, 290).
TEST(MapFrame, AWellIsATraceNamedAtItsHeadWithADotAtEachPick) {
  MapContent content;
  content.wells.push_back({"W1", {{125, 75}, {200, 75}}, {{150, 75}}});
  const MapPicture picture =
      layoutMap(mapPixels(fourByThree(), kSquare), fourByThreeSurface(), content);
  auto at = [&picture](int x, int y) {
    return picture.pixels[static_cast<std::size_t>(y * 500 + x)];
  };
  const MapColour black{0, 0, 0};
  EXPECT_EQ(at(210, 290), black);
  EXPECT_EQ(at(300, 290), black);
  EXPECT_EQ(at(330, 290), black);
  EXPECT_FALSE(at(331, 290) == black);
  EXPECT_FALSE(at(300, 289) == black);
  // The dot: white 5 pixels square on black 7.
  EXPECT_EQ(at(248, 288), kMapInk);
  EXPECT_EQ(at(252, 292), kMapInk);
  EXPECT_EQ(at(247, 287), black);
  EXPECT_EQ(at(253, 293), black);
  EXPECT_FALSE(at(254, 287) == black);
  EXPECT_TRUE(std::any_of(picture.labels.begin(), picture.labels.end(), [](const MapLabel& l) {
    return l.text == "W1" && l.x == 216 && l.y == 286;
  }));
  EXPECT_EQ(picture.picks, (std::vector<Location>{{150, 75}}));
}

TEST(MapFrame, AWellsMapTraceFollowsItsStationsAndKeepsSlice0sPicks) {
  WellPath well;
  well.name = "R6";
  for (const double md : {0.0, 100.0, 200.0}) {
    Station s;
    s.md = md;
    s.x = 1000 + md;
    s.y = 2000;
    s.tvdss = 0;
    // Horizontal, heading east: a survey's arcs are straight too.
    s.inclination = 90;
    s.azimuth = 90;
    well.stations.push_back(s);
  }
  WellRecord pick0, pick1, outside0;
  pick0.x = 1050;
  pick0.y = 2000;
  pick1.slice = 1;
  pick1.x = 1150;
  outside0.status = WellStatus::outside;
  const MapWell shown = mapWell(well, {pick0, pick1, outside0});
  EXPECT_EQ(shown.name, "R6");
  EXPECT_EQ(shown.trace, (std::vector<Location>{{1000, 2000}, {1100, 2000}, {1200, 2000}}));
  EXPECT_EQ(shown.picks, (std::vector<Location>{{1050, 2000}}));
  // A survey's arcs: kArcPoints - 1 points within each segment, on the path.
  well.arcs = true;
  const MapWell curved = mapWell(well, {});
  ASSERT_EQ(curved.trace.size(), 3u + 2u * (kArcPoints - 1));
  EXPECT_NEAR(curved.trace[1].x, 1000 + 100.0 / kArcPoints, 1e-6);
  EXPECT_EQ(curved.trace.back().x, 1200);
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
  const MapPixels pixels = mapPixels(lattice, kSquare);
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
    const MapPixels pixels = mapPixels(lattice, kSquare);
    std::vector<MapClick> clicks;
    std::vector<Location> points;
    for (int y = 0; y < 500; ++y) {
      for (int x = 0; x < 500; ++x) {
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
          << "pixel (" << k % 500 << ", " << k / 500 << ")";
      inside += clicks[k].inside;
      insideOnGrey += clicks[k].inside && pixels.node[k] < 0;
    }
    // Neither all nor none, and the band beyond the first column and row.
    EXPECT_GT(inside, 0);
    EXPECT_LT(inside, 500 * 500);
    EXPECT_GT(insideOnGrey, 0);
  }
}

}  // namespace
}  // namespace borehole
