// The viewer's real window on a screenless X server: what a user would see,
// read back from the server's pixels.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <algorithm>
#include <string>

#include "support/temp_file.h"
#include "fresh_viewer.h"
#include "window_picture.h"
#include "x_session.h"

namespace borehole {
namespace {

bool anyWhite(const Image& image, int x0, int y0, int x1, int y1) {
  for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
      if (image.at(x, y) == kWhite) return true;
    }
  }
  return false;
}

// The columns from the first to the last white pixel in a row band.
int whiteSpan(const Image& image, int x0, int y0, int x1, int y1) {
  int first = -1, last = -1;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (image.at(x, y) == kWhite) {
        if (first < 0 || x < first) first = x;
        last = std::max(last, x);
      }
    }
  }
  return first < 0 ? 0 : last - first + 1;
}

// Checks the picture at the given window size.
void expectPicture(const Image& image, int w, int h) {
  SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
  ASSERT_EQ(image.width, w);
  ASSERT_EQ(image.height, h);
  for (const Sample& s : bandSamples()) {
    EXPECT_EQ(image.at(px(s.x, w), py(s.y, h)), s.colour) << "at " << s.x << ", " << s.y;
  }
  // Labels start at their points, the glyphs standing on the baseline: the
  // value labels at x = -0.9 and the thickness labels at x = 0.1.
  const double valueY[] = {0.9, 0.7, 0.4};
  for (const double y : valueY) {
    EXPECT_TRUE(anyWhite(image, px(-0.9, w), py(y, h) - 13, px(-0.9, w) + 9, py(y, h) + 1))
        << "value label at y " << y;
  }
  const double middleY[] = {0.8, 0.55};
  for (const double y : middleY) {
    EXPECT_TRUE(anyWhite(image, px(0.1, w), py(y, h) - 13, px(0.1, w) + 9, py(y, h) + 1))
        << "thickness label at y " << y;
  }
  // Text keeps its size in pixels: "100.00" is six glyphs of 9 pixels.
  const int span = whiteSpan(image, 0, py(0.9, h) - 14, px(-0.3, w), py(0.9, h) + 2);
  EXPECT_GT(span, 40);
  EXPECT_LE(span, 54);
}

TEST(Window, ShowsTheColumnAndScalesItWithTheWindow) {
  XSession x;
  const pid_t viewer = x.launch(BOREHOLE_VIEWER, {"window.prj"});
  const Window w = x.findWindow("Virtual Borehole", 20);
  ASSERT_NE(w, static_cast<Window>(None)) << "no window titled Virtual Borehole";

  int left = 0, top = 0, width = 0, height = 0;
  x.geometry(w, left, top, width, height);
  EXPECT_EQ(left, 100);
  EXPECT_EQ(top, 150);
  EXPECT_EQ(width, 200);
  EXPECT_EQ(height, 800);

  auto drawnAt = [](int w, int h) {
    return [w, h](const Image& image) {
      return image.width == w && image.height == h &&
             image.at(px(-0.15, w), py(0.55, h)) == kBand1 &&
             anyWhite(image, px(0.1, w), py(0.55, h) - 13, px(0.1, w) + 9,
                      py(0.55, h) + 1);
    };
  };
  const Image first = x.waitFor(w, 20, drawnAt(200, 800));
  expectPicture(first, 200, 800);
  if (const char* shot = std::getenv("BOREHOLE_WINDOW_SHOT")) first.savePpm(shot);

  XResizeWindow(x.display(), w, 400, 1000);
  XSync(x.display(), False);
  expectPicture(x.waitFor(w, 20, drawnAt(400, 1000)), 400, 1000);

  // Closing the window, as a window manager asks, ends the process.
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = w;
  close.xclient.message_type = XInternAtom(x.display(), "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(x.display(), "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(x.display(), w, False, NoEventMask, &close);
  XFlush(x.display());
  EXPECT_EQ(waitForExit(viewer, 20), 0);
}

// Depths of 50, 80 and 100 at scale 100 run down as elevations of 100, 80
// and 50 do: band 0 from y = 0.9 to 0.6, band 1 from 0.6 to 0.4. Read as
// elevations the column would leave the window at its top.
TEST(Window, DepthsRunDownFromTheTop) {
  XSession x;
  const pid_t viewer = x.launch(BOREHOLE_VIEWER, {"--values", "depth", "window_depth.prj"});
  const Window w = x.findWindow("Virtual Borehole", 20);
  ASSERT_NE(w, static_cast<Window>(None)) << "no window titled Virtual Borehole";
  const Image shown = x.waitFor(w, 20, [](const Image& image) {
    return image.width == 200 && image.height == 800 &&
           image.at(px(-0.15, 200), py(0.5, 800)) == kBand1;
  });
  const Sample samples[] = {{-0.15, 0.75, kBand0}, {-0.01, 0.61, kBand0}, {-0.15, 0.5, kBand1},
                            {-0.15, 0.41, kBand1}, {-0.15, 0.95, kBlack}, {-0.15, 0.3, kBlack}};
  for (const Sample& s : samples) {
    EXPECT_EQ(shown.at(px(s.x, 200), py(s.y, 800)), s.colour) << "at " << s.x << ", " << s.y;
  }
  // The value labels at the boundaries 0.9, 0.6 and 0.4.
  for (const double y : {0.9, 0.6, 0.4}) {
    EXPECT_TRUE(anyWhite(shown, px(-0.9, 200), py(y, 800) - 13, px(-0.9, 200) + 9,
                         py(y, 800) + 1))
        << "value label at y " << y;
  }
  XDestroyWindow(x.display(), w);
  XSync(x.display(), False);
  EXPECT_EQ(waitForExit(viewer, 5), 0);
}

// Regression: a window destroyed by another X client (as `xdotool
// windowclose` does) left the viewer running with no window.
TEST(Window, DestroyedByAnotherClientEndsTheViewerWithStatus0) {
  XSession x;
  const pid_t viewer = x.launch(BOREHOLE_VIEWER, {"window.prj"});
  const Window w = x.findWindow("Virtual Borehole", 20);
  ASSERT_NE(w, static_cast<Window>(None)) << "no window titled Virtual Borehole";
  // Once it is drawn, as a user would see it.
  const Image shown = x.waitFor(w, 20, [](const Image& image) {
    return image.width == 200 && image.height == 800 &&
           image.at(px(-0.15, 200), py(0.55, 800)) == kBand1;
  });
  ASSERT_EQ(shown.at(px(-0.15, 200), py(0.55, 800)), kBand1);
  XDestroyWindow(x.display(), w);
  XSync(x.display(), False);
  EXPECT_EQ(waitForExit(viewer, 5), 0);
}

// column.prj with its location and scale replaced: the grids of 4 x 3
// nodes, 100 apart along X and Y over 0 ... 300 x 0 ... 200.
std::string columnProject(const std::string& x, const std::string& y, const std::string& scale) {
  return "2\n1 four_by_three_a.grd Upper (255,0,0)\n2 four_by_three_b.grd Lower (0,0,255)\n" +
         x + "\n" + y + "\n" + scale + "\n";
}

// From (160, 150): Up leads to (160, 250), beyond the grids, and the column
// stays; Right then leads to (260, 150), and PageUp halves the scale there.
// Each picture is the one a viewer started there shows.
TEST(Window, KeysMoveTheColumnAndScaleItAsAViewerStartedThereShows) {
  const Image start = freshPicture(columnProject("160", "150", "100"));
  const Image moved = freshPicture(columnProject("260", "150", "100"));
  const Image halved = freshPicture(columnProject("260", "150", "50"));
  ASSERT_TRUE(drawn(start) && drawn(moved) && drawn(halved));
  // Otherwise a key that does nothing would pass.
  ASSERT_GT(differingPixels(start, moved), 0);
  ASSERT_GT(differingPixels(moved, halved), 0);

  const TempFile project(columnProject("160", "150", "100"), ".prj");
  const TempFile errors("");
  XSession x;
  const pid_t viewer = x.launch(BOREHOLE_VIEWER, {project.path()}, errors.path());
  const Window w = x.findWindow("Virtual Borehole", 20);
  ASSERT_NE(w, static_cast<Window>(None)) << "no window titled Virtual Borehole";
  ASSERT_EQ(differingPixels(x.waitFor(w, 20, drawn), start), 0);

  struct Step {
    const char* keys;
    std::vector<KeySym> press;
    const Image& expected;
  };
  const Step steps[] = {{"Up, Right", {XK_Up, XK_Right}, moved}, {"Page Up", {XK_Prior}, halved}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.keys);
    for (const KeySym key : step.press) x.press(w, key);
    const Image shown = x.waitFor(w, 20, [&step](const Image& image) {
      return differingPixels(image, step.expected) == 0;
    });
    EXPECT_EQ(differingPixels(shown, step.expected), 0);
  }
  x.press(w, XK_q);
  EXPECT_EQ(waitForExit(viewer, 20), 0);
  // The one move that stayed says so, naming the location it refused.
  const std::string said = fileContent(errors.path());
  const std::string stays = "; the column stays where it was\n";
  const std::size_t at = said.find(stays);
  EXPECT_NE(at, std::string::npos) << said;
  EXPECT_EQ(said.find(stays, at + 1), std::string::npos) << said;
  EXPECT_NE(said.find("the location (160, 250) lies outside"), std::string::npos) << said;
}

TEST(Window, EscapeEndsTheViewerWithStatus0) {
  XSession x;
  const pid_t viewer = x.launch(BOREHOLE_VIEWER, {"window.prj"});
  const Window w = x.findWindow("Virtual Borehole", 20);
  ASSERT_NE(w, static_cast<Window>(None)) << "no window titled Virtual Borehole";
  ASSERT_TRUE(drawn(x.waitFor(w, 20, drawn)));
  x.press(w, XK_Escape);
  EXPECT_EQ(waitForExit(viewer, 20), 0);
}

}  // namespace
}  // namespace borehole
