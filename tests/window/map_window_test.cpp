// The viewer's map window on a screenless X server: the surface it shows,
// and a click and the keys there moving the column window's location.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <string>

#include "fresh_viewer.h"
#include "support/fed_fifo.h"
#include "support/lattice_writer.h"
#include "support/temp_file.h"
#include "window_picture.h"
#include "x_session.h"

namespace borehole {
namespace {

// Slice 0: 5 x 4 nodes, 120 apart over 0 ... 480 by 0 ... 360, node (i, j)
// holding 100 + 10 i + 40 j (100 ... 260) but node (1, 3), blank. The map
// fits 480 x 360 into its plot of 480 pixels (100 ... 580 by 20 ... 500)
// at 1 unit a pixel, centred on (240, 180) at pixel (340, 260): the point
// (x, y) lies on pixel (x + 100, 440 - y), and the centre of pixel (c, r)
// is the point (c - 99.5, 439.5 - r).
const char kTop[] =
    "DSAA\n5 4\n0 480\n0 360\n100 260\n"
    "100 110 120 130 140\n"
    "140 150 160 170 180\n"
    "180 190 200 210 220\n"
    "220 1.70141e38 240 250 260\n";
// Slice 1: 50 + 5 i.
const char kBase[] =
    "DSAA\n5 4\n0 480\n0 360\n50 70\n"
    "50 55 60 65 70\n50 55 60 65 70\n50 55 60 65 70\n50 55 60 65 70\n";

struct Grids {
  TempFile top{kTop, ".grd"};
  TempFile base{kBase, ".grd"};

  std::string project(const std::string& x, const std::string& y) const {
    return "2\n1 " + top.path() + " Top (255,0,0)\n2 " + base.path() + " Base (0,0,255)\n" +
           x + "\n" + y + "\n200\n";
  }
};

Rgb rgb(int r, int g, int b) { return Rgb{r, g, b}; }
const Rgb kBlankGrey = rgb(150, 150, 150);
const Rgb kOutsideGrey = rgb(64, 64, 64);

bool mapDrawn(const Image& image) {
  // The node (0, 0), at the ramp's lowest.
  return image.width == 600 && image.height == 590 && image.at(120, 420) == rgb(40, 60, 160);
}

TEST(MapWindow, ShowsTheSurfaceOnTheRampBesideTheColumnWindow) {
  const Grids grids;
  const TempFile project(grids.project("260", "190"), ".prj");
  XSession x;
  const pid_t viewer = x.launch(BOREHOLE_VIEWER, {"--map", project.path()});
  const Window map = x.findWindow("Virtual Borehole map: 260, 190", 20);
  ASSERT_NE(map, static_cast<Window>(None)) << "no map window titled for (260, 190)";
  int left = 0, top = 0, width = 0, height = 0;
  x.geometry(map, left, top, width, height);
  EXPECT_EQ(left, 320);
  EXPECT_EQ(top, 150);
  EXPECT_EQ(width, 600);
  EXPECT_EQ(height, 590);

  const Image shown = x.waitFor(map, 20, mapDrawn);
  ASSERT_TRUE(mapDrawn(shown));
  struct Sample {
    const char* what;
    int x, y;
    Rgb colour;
  };
  // The ramp's stops lie at 100, 140, 180, 220 and 260; 200 lies halfway
  // between the third and the fourth.
  const Sample samples[] = {
      {"node (4, 0): 140", 575, 420, rgb(40, 150, 200)},
      {"node (0, 2): 180", 120, 200, rgb(80, 180, 80)},
      {"node (2, 2): 200", 340, 200, rgb(155, 190, 70)},
      {"node (4, 3): 260", 575, 85, rgb(170, 60, 40)},
      {"blank node (1, 3)", 220, 85, kBlankGrey},
      {"above the grid", 340, 60, kOutsideGrey},
      {"the window's corner", 5, 5, kBlack},
      // The legend's strip, 60 pixels above the bottom and 17 below that.
      {"the legend's lowest", 10, 550, rgb(40, 60, 160)},
      {"the legend's highest", 137, 550, rgb(170, 60, 40)},
      // Its swatches, 24 pixels right of the strip (128 pixels, wider than
      // the title "Top: elevation", 14 glyphs of 9), 3 and 23 below its top.
      {"the blank swatch", 10 + 128 + 24 + 6, 536, kBlankGrey},
      {"the outside swatch", 10 + 128 + 24 + 6, 556, kOutsideGrey},
      // (260, 190) lies on the corner of pixel (360, 250).
      {"the cross's middle", 360, 250, kWhite},
      {"the cross's arm", 367, 250, kWhite},
      {"the cross's edge", 365, 251, kBlack},
  };
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(shown.at(s.x, s.y), s.colour);
  }
  // Regression: blank nodes and the area outside the grid were one grey.
  EXPECT_FALSE(shown.at(220, 85) == shown.at(340, 60));
  if (const char* shot = std::getenv("BOREHOLE_MAP_SHOT")) shown.savePpm(shot);
  x.press(map, XK_q);
  EXPECT_EQ(waitForExit(viewer, 20), 0);
}

// As the column window's: another X client destroying the map window (as
// `xdotool windowclose` does) ends the viewer.
TEST(MapWindow, DestroyedByAnotherClientEndsTheViewerWithStatus0) {
  const Grids grids;
  const TempFile project(grids.project("260", "190"), ".prj");
  XSession x;
  const pid_t viewer = x.launch(BOREHOLE_VIEWER, {"--map", project.path()});
  const Window map = x.findWindow("Virtual Borehole map: 260, 190", 20);
  ASSERT_NE(map, static_cast<Window>(None));
  ASSERT_TRUE(mapDrawn(x.waitFor(map, 20, mapDrawn)));
  XDestroyWindow(x.display(), map);
  XSync(x.display(), False);
  EXPECT_EQ(waitForExit(viewer, 5), 0);
}

// A click at (380.5, 100.5), under pixel (480, 339); Left then leads one
// node (120) west, to (260.5, 100.5). Each time the column window shows
// what a viewer started there shows, and the map's title names the place
// to a hundredth of the node spacing (1.2): to units, a tie to the even.
TEST(MapWindow, AClickAndTheKeysMoveTheColumnAsAViewerStartedThereShows) {
  const Grids grids;
  const Image start = freshPicture(grids.project("260", "190"));
  const Image clicked = freshPicture(grids.project("380.5", "100.5"));
  const Image west = freshPicture(grids.project("260.5", "100.5"));
  ASSERT_TRUE(drawn(start) && drawn(clicked) && drawn(west));
  // Otherwise a click that does nothing would pass.
  ASSERT_GT(differingPixels(start, clicked), 0);
  ASSERT_GT(differingPixels(clicked, west), 0);

  const TempFile project(grids.project("260", "190"), ".prj");
  const TempFile errors("");
  XSession x;
  const pid_t viewer = x.launch(BOREHOLE_VIEWER, {"--map", project.path()}, errors.path());
  const Window column = x.findWindow("Virtual Borehole", 20);
  const Window map = x.findWindow("Virtual Borehole map: 260, 190", 20);
  ASSERT_NE(column, static_cast<Window>(None));
  ASSERT_NE(map, static_cast<Window>(None));
  // The map changes nothing in the column window.
  EXPECT_EQ(differingPixels(x.waitFor(column, 20, drawn), start), 0);
  ASSERT_TRUE(mapDrawn(x.waitFor(map, 20, mapDrawn)));

  struct Step {
    const char* what;
    bool click;  // else Left
    const char* title;
    const Image& expected;
  };
  const Step steps[] = {{"click", true, "Virtual Borehole map: 380, 100", clicked},
                        {"Left", false, "Virtual Borehole map: 260, 100", west}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.click) {
      x.click(map, 480, 339);
    } else {
      x.press(map, XK_Left);
    }
    const Image shown = x.waitFor(column, 20, [&step](const Image& image) {
      return differingPixels(image, step.expected) == 0;
    });
    EXPECT_EQ(differingPixels(shown, step.expected), 0);
    EXPECT_NE(x.findWindow(step.title, 20), static_cast<Window>(None)) << step.title;
    // The cross follows: pixel (x + 99.5, 439.5 - y) is its middle.
    const int cx = step.click ? 480 : 360;
    const Image onMap =
        x.waitFor(map, 20, [cx](const Image& image) { return image.at(cx, 339) == kWhite; });
    EXPECT_EQ(onMap.at(cx, 339), kWhite);
  }

  // Outside the grid: the location stays, and the program says so.
  x.click(map, 95, 15);
  // In the plot left of the first column, grey on the map but within the
  // cell rule's band (a cell, 96, below it), as `--at -4.5,100.5` reads it:
  // the location moves there.
  x.click(map, 95, 339);
  EXPECT_NE(x.findWindow("Virtual Borehole map: -4, 100", 20), static_cast<Window>(None));
  x.press(map, XK_q);
  EXPECT_EQ(waitForExit(viewer, 20), 0);
  const std::string said = fileContent(errors.path());
  EXPECT_NE(said.find("virtual-borehole: the point (-4.5, 424.5) under the pointer lies "
                      "outside the grid of slice 0 'Top' (" +
                      grids.top.path() + "); the location stays at (260.5, 100.5)\n"),
            std::string::npos)
      << said;
}

bool anyWhite(const Image& image, int x0, int y0, int x1, int y1) {
  for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
      if (image.at(x, y) == kWhite) return true;
    }
  }
  return false;
}

// The columns from the first to the last white pixel of a box.
int whiteSpan(const Image& image, int x0, int y0, int x1, int y1) {
  int first = -1, last = -1;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (!(image.at(x, y) == kWhite)) continue;
      if (first < 0 || x < first) first = x;
      last = std::max(last, x);
    }
  }
  return first < 0 ? 0 : last - first + 1;
}

// The demo's first grid, 6 x 5 nodes over 0 ... 500 by 0 ... 400, in the
// plot (100 ... 580 by 20 ... 500): 500 / 480 units a pixel, (250, 200) at
// pixel (340, 260). The plot spans X 0 ... 500 and Y -50 ... 450, so the
// ticks go every 100: X at 340 + (X - 250) * 480 / 500, 100 ... 484 by 96
// (500 on the far edge, at the last pixel, 579); Y at 260 - (Y - 200) *
// 480 / 500: 452 for 0 up to 68 for 400.
TEST(MapWindow, TheDemosFrameTicksRoundNumbersAtTheirPixels) {
  const std::string grids = BOREHOLE_TEST_DATA "/../../examples/grids/";
  const TempFile project("2\n1 " + grids + "topsoil.grd Topsoil (150,95,40)\n2 " + grids +
                             "sandstone.grd Sandstone (240,200,80)\n260\n190\n80\n",
                         ".prj");
  XSession x;
  const pid_t viewer = x.launch(BOREHOLE_VIEWER, {"--map", project.path()});
  const Window map = x.findWindow("Virtual Borehole map: 260, 190", 20);
  ASSERT_NE(map, static_cast<Window>(None));
  const Image shown = x.waitFor(map, 20, [](const Image& image) {
    return image.width == 600 && anyWhite(image, 90, 508, 110, 522);
  });
  for (const int column : {100, 196, 292, 388, 484, 579}) {
    SCOPED_TRACE("easting at column " + std::to_string(column));
    // Below the frame and above it, one pixel wide.
    EXPECT_EQ(shown.at(column, 503), kWhite);
    EXPECT_EQ(shown.at(column, 16), kWhite);
    EXPECT_FALSE(shown.at(column + 1, 503) == kWhite);
    // Its label centred below it: one to three digits, "0" ... "500".
    const int span = whiteSpan(shown, column - 20, 508, column + 21, 522);
    EXPECT_GT(span, 3);
    EXPECT_LE(span, 27);
  }
  EXPECT_FALSE(shown.at(244, 503) == kWhite);  // no tick between them
  for (const int row : {452, 356, 260, 164, 68}) {
    SCOPED_TRACE("northing at row " + std::to_string(row));
    EXPECT_EQ(shown.at(96, row), kWhite);
    EXPECT_EQ(shown.at(583, row), kWhite);
    EXPECT_FALSE(shown.at(96, row + 1) == kWhite);
    // Its label ends 8 pixels before the frame.
    EXPECT_TRUE(anyWhite(shown, 60, row - 6, 92, row + 6));
    EXPECT_FALSE(anyWhite(shown, 92, row - 6, 93, row + 6));
  }
  x.press(map, XK_q);
  EXPECT_EQ(waitForExit(viewer, 20), 0);
}

// Regression: a blanked node drew its value, 1.70141e38, as a label that
// ran across the window and a band held beyond its top.
TEST(MapWindow, AClickOnABlankedNodeShowsBlankAndNoBand) {
  const Grids grids;
  const TempFile project(grids.project("260", "190"), ".prj");
  XSession x;
  const pid_t viewer = x.launch(BOREHOLE_VIEWER, {"--map", project.path()});
  const Window column = x.findWindow("Virtual Borehole", 20);
  const Window map = x.findWindow("Virtual Borehole map: 260, 190", 20);
  ASSERT_NE(column, static_cast<Window>(None));
  ASSERT_NE(map, static_cast<Window>(None));
  ASSERT_TRUE(mapDrawn(x.waitFor(map, 20, mapDrawn)));
  ASSERT_TRUE(drawn(x.waitFor(column, 20, drawn)));
  // (150.5, 320.5): in the cell of node (1, 3), blank on the top slice.
  x.click(map, 250, 119);
  ASSERT_NE(x.findWindow("Virtual Borehole map: 150, 320", 20), static_cast<Window>(None));
  // The top's label at its boundary, 0.9 (row 40), reads "blank": five
  // glyphs of 9 pixels, where the number's digits ran to the column.
  const Image shown = x.waitFor(column, 20, [](const Image& image) {
    const int span = whiteSpan(image, 0, 26, 100, 42);
    return drawn(image) && span > 30 && span <= 45;
  });
  const int span = whiteSpan(shown, 0, 26, 100, 42);
  EXPECT_GT(span, 30);
  EXPECT_LE(span, 45);
  // No band to or from it: the column's place is black from top to bottom.
  for (int y = 0; y < 800; ++y) {
    for (int x0 = px(-0.3, 200); x0 < px(0.0, 200); ++x0) {
      ASSERT_EQ(shown.at(x0, y), kBlack) << x0 << ", " << y;
    }
  }
  // The base below it, a line lower (0.85, row 60): "55.00".
  EXPECT_TRUE(anyWhite(shown, px(-0.9, 200), 60 - 13, px(-0.9, 200) + 9, 61));
  x.press(column, XK_q);
  EXPECT_EQ(waitForExit(viewer, 20), 0);
}

// Regression: on a grid turned by 140 degrees, Up moved the location along
// the grid's rows, south-west on the map. Two slices of 5 x 4 nodes, 25
// apart along u and 20 along v, turned about (-350.25, 780); Up moves the
// location 20 north, and the map's title gives it to a tenth.
TEST(MapWindow, UpOnARotatedGridMovesTheLocationNorth) {
  const LatticeLayout turned{-350.25, 780, 25, 20, 5, 4, 140};
  const TempFile top(irapAsciiOf(turned, [](double u, double v) { return 100 + u + 2 * v; }), ".grd");
  const TempFile base(irapAsciiOf(turned, [](double u, double v) { return 20 + u - v; }), ".grd");
  auto projectAt = [&](const std::string& x, const std::string& y) {
    return "2\n1 " + top.path() + " Top (255,0,0)\n2 " + base.path() + " Base (0,0,255)\n" +
           x + "\n" + y + "\n50\n";
  };
  const Image north = freshPicture(projectAt("-407.8", "809.2"));
  const Image start = freshPicture(projectAt("-407.8", "789.2"));
  ASSERT_TRUE(drawn(north) && drawn(start));
  ASSERT_GT(differingPixels(start, north), 0);

  const TempFile project(projectAt("-407.8", "789.2"), ".prj");
  XSession x;
  const pid_t viewer = x.launch(BOREHOLE_VIEWER, {"--map", project.path()});
  const Window column = x.findWindow("Virtual Borehole", 20);
  const Window map = x.findWindow("Virtual Borehole map: -407.8, 789.2", 20);
  ASSERT_NE(column, static_cast<Window>(None));
  ASSERT_NE(map, static_cast<Window>(None));
  ASSERT_EQ(differingPixels(x.waitFor(column, 20, drawn), start), 0);
  x.press(map, XK_Up);
  EXPECT_NE(x.findWindow("Virtual Borehole map: -407.8, 809.2", 20), static_cast<Window>(None));
  const Image moved = x.waitFor(column, 20, [&north](const Image& image) {
    return differingPixels(image, north) == 0;
  });
  EXPECT_EQ(differingPixels(moved, north), 0);
  x.press(map, XK_q);
  EXPECT_EQ(waitForExit(viewer, 20), 0);
}

// Regression: the map and every key read the grids again, and a grid given
// as a FIFO, found empty after its first reading, kept the viewer from
// starting with --map, and each key from moving without it.
TEST(MapWindow, AGridGivenAsAFifoIsReadOnceForTheMapAndEveryKey) {
  const Grids grids;
  const Image start = freshPicture(grids.project("260", "190"));
  // Left leads one node (120) west.
  const Image west = freshPicture(grids.project("140", "190"));
  ASSERT_TRUE(drawn(start) && drawn(west));
  ASSERT_GT(differingPixels(start, west), 0);

  const FedFifo top(kTop);
  const TempFile project("2\n1 " + top.path() + " Top (255,0,0)\n2 " + grids.base.path() +
                             " Base (0,0,255)\n260\n190\n200\n",
                         ".prj");
  const TempFile errors("");
  XSession x;
  const pid_t viewer = x.launch(BOREHOLE_VIEWER, {"--map", project.path()}, errors.path());
  const Window column = x.findWindow("Virtual Borehole", 20);
  const Window map = x.findWindow("Virtual Borehole map: 260, 190", 20);
  ASSERT_NE(column, static_cast<Window>(None)) << fileContent(errors.path());
  ASSERT_NE(map, static_cast<Window>(None)) << fileContent(errors.path());
  EXPECT_EQ(differingPixels(x.waitFor(column, 20, drawn), start), 0);
  EXPECT_TRUE(mapDrawn(x.waitFor(map, 20, mapDrawn)));
  x.press(column, XK_Left);
  const Image moved = x.waitFor(column, 20, [&west](const Image& image) {
    return differingPixels(image, west) == 0;
  });
  EXPECT_EQ(differingPixels(moved, west), 0);
  x.press(column, XK_q);
  EXPECT_EQ(waitForExit(viewer, 20), 0);
  EXPECT_EQ(fileContent(errors.path()), "");
}

}  // namespace
}  // namespace borehole
