// The SVG of the column in a real browser: headless Chromium renders what
// virtual-borehole-log writes, and its pixels match the window's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/run_program.h"
#include "window/window_picture.h"

namespace borehole {
namespace {

TEST(SvgInBrowser, TheBandsMatchTheWindowPixelForPixel) {
  // mkdtemp rewrites the trailing X characters in place, so the pattern has to be a writable char
  // array rather than a string literal.
  char folderPattern[] = "/tmp/borehole-svg-XXXXXX";
  const std::string folder = mkdtemp(folderPattern);
  const std::string svg = folder + "/window.svg", png = folder + "/window.png";

  // The program runs in the test data folder with a limit of 30. Its standard output is the SVG,
  // which is saved in the temporary folder for the browser to open.
  const RunResult log = runProgram(BOREHOLE_LOG, {"window.prj", "--format", "svg"},
                                   BOREHOLE_TEST_DATA, 30);
  ASSERT_EQ(log.exitStatus, 0) << log.err;
  std::ofstream(svg) << log.out;

  // The profile lives inside the temporary folder, and a device scale factor of 1 keeps the
  // screenshot at exactly the 200 by 800 window size checked below.
  const RunResult browser = runProgram(
      BOREHOLE_CHROMIUM,
      {"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
       "--no-first-run", "--disable-component-update", "--disable-sync",
       "--user-data-dir=" + folder + "/profile", "--hide-scrollbars",
       "--force-device-scale-factor=1", "--window-size=200,800", "--screenshot=" + png,
       "file://" + svg},
      folder, 120);
  ASSERT_EQ(browser.exitStatus, 0) << browser.err;
  const Image image = loadPng(png);
  ASSERT_EQ(image.width, 200);
  ASSERT_EQ(image.height, 800);
  for (const Sample& s : bandSamples()) {
    // Each band sample is mapped through px and py for the 200 by 800 image. A failing sample
    // reports its own coordinates.
    EXPECT_EQ(image.at(px(s.x, 200), py(s.y, 800)), s.colour) << "at " << s.x << ", " << s.y;
  }
  // This removal runs only when every ASSERT above has passed. A failed ASSERT returns early and
  // leaves the folder behind.
  std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
}  // namespace borehole
