// The viewer's map window on a screenless X server: the surface it shows,
// and a click and the keys there moving the column window's location.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>

#include "fresh_viewer.h"
#include "support/fed_fifo.h"
#include "support/temp_file.h"
#include "window_picture.h"
#include "x_session.h"

namespace borehole {
namespace {

// Slice 0: 5 x 4 nodes, 120 apart over 0 ... 480 by 0 ... 360, node (i, j)
// holding 100 + 10 i + 40 j (100 ... 260) but node (1, 3), blank. The map
// fits 480 x 360 into 480 pixels at 1 unit a pixel, centred on (240, 180):
// the point (x, y) lies under pixel (x + 9.5, 429.5 - y).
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
const Rgb kGrey = rgb(64, 64, 64);

bool mapDrawn(const Image& image) {
  // The node (0, 0), at the ramp's lowest.
  return image.width == 500 && image.height == 500 && image.at(30, 409) == rgb(40, 60, 160);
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
  EXPECT_EQ(width, 500);
  EXPECT_EQ(height, 500);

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
      {"node (4, 0): 140", 470, 409, rgb(40, 150, 200)},
      {"node (0, 2): 180", 30, 189, rgb(80, 180, 80)},
      {"node (2, 2): 200", 250, 189, rgb(155, 190, 70)},
      {"node (4, 3): 260", 470, 89, rgb(170, 60, 40)},
      {"blank node (1, 3)", 130, 89, kGrey},
      {"above the grid", 250, 60, kGrey},
      {"the window's corner", 5, 5, kGrey},
      {"the legend's lowest", 16, 479, rgb(40, 60, 160)},
      {"the legend's highest", 143, 479, rgb(170, 60, 40)},
      // (260, 190) lies on the corner of pixel (270, 240).
      {"the cross's middle", 270, 240, kWhite},
      {"the cross's arm", 277, 240, kWhite},
      {"the cross's edge", 275, 241, kBlack},
  };
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(shown.at(s.x, s.y), s.colour);
  }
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

// A click at (380.5, 100.5), under pixel (390, 329); Left then leads one
// node (120) west, to (260.5, 100.5). Each time the column window shows
// what a viewer started there shows, and the map's title names the place.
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
  const Step steps[] = {{"click", true, "Virtual Borehole map: 380.5, 100.5", clicked},
                        {"Left", false, "Virtual Borehole map: 260.5, 100.5", west}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.click) {
      x.click(map, 390, 329);
    } else {
      x.press(map, XK_Left);
    }
    const Image shown = x.waitFor(column, 20, [&step](const Image& image) {
      return differingPixels(image, step.expected) == 0;
    });
    EXPECT_EQ(differingPixels(shown, step.expected), 0);
    EXPECT_NE(x.findWindow(step.title, 20), static_cast<Window>(None)) << step.title;
    // The cross follows: pixel (x + 9.5, 429.5 - y) is its middle.
    const int cx = step.click ? 390 : 270;
    const Image onMap =
        x.waitFor(map, 20, [cx](const Image& image) { return image.at(cx, 329) == kWhite; });
    EXPECT_EQ(onMap.at(cx, 329), kWhite);
  }

  // Outside the grid: the location stays, and the program says so.
  x.click(map, 5, 5);
  // In the margin left of the first column, grey on the map but within the
  // cell rule's band (a cell, 96, below it), as `--at -4.5,100.5` reads it:
  // the location moves there.
  x.click(map, 5, 329);
  EXPECT_NE(x.findWindow("Virtual Borehole map: -4.5, 100.5", 20), static_cast<Window>(None));
  x.press(map, XK_q);
  EXPECT_EQ(waitForExit(viewer, 20), 0);
  const std::string said = fileContent(errors.path());
  EXPECT_NE(said.find("virtual-borehole: the point (-4.5, 424.5) under the pointer lies "
                      "outside the grid of slice 0 'Top' (" +
                      grids.top.path() + "); the location stays at (260.5, 100.5)\n"),
            std::string::npos)
      << said;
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
