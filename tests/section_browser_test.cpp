// The section's SVG in a real browser: headless Chromium renders it, and
// the bands, the gap and the background are where the arithmetic puts them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "project/get_projectFile.h"
#include "model/column.h"
#include "sites/along.h"
#include "render/svg/section_svg.h"
#include "support/run_program.h"
#include "support/image.h"

namespace borehole {
namespace {

std::string blankedSectionSvg() {
  const Project table = loadProject("section/planes_blanked.prj");
  const Polyline line = polylineOf(parseAlong("0,100:400,100"));
  const auto samples = samplesByStep(line, 50);
  const std::vector<Location> at = locationsOf(samples);
  const Borehole b = readBorehole(table, at, Method::cell);
  std::vector<std::vector<SliceReading>> readings;
  for (const Location& l : at) readings.push_back(readingsOf(b.columnAt(l)));
  std::ostringstream out;
  writeSectionSvg(out, layoutSection(table, line, samples, readings));
  return out.str();
}

const Rgb kTop{254, 0, 0}, kMiddle{0, 254, 0}, kBase{0, 0, 254}, kWhite{255, 255, 255};

TEST(SectionInBrowser, BandsAndTheGapLieWhereTheValuesPutThem) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "borehole-section-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string folder = pattern;
  struct Removal {
    std::string path;
    ~Removal() { std::filesystem::remove_all(path); }
  } removal{folder};
  const std::string svg = folder + "/section.svg", png = folder + "/section.png";
  std::ofstream(svg) << blankedSectionSvg();

  const RunResult browser =
      runProgram(BOREHOLE_CHROMIUM,
                 {"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                  "--no-first-run", "--disable-component-update", "--disable-sync",
                  "--user-data-dir=" + folder + "/profile", "--hide-scrollbars",
                  "--force-device-scale-factor=1", "--window-size=1000,500", "--screenshot=" + png,
                  "file://" + svg},
                 folder, 120);
  ASSERT_EQ(browser.exitStatus, 0) << browser.err;
  const Image image = loadPng(png);
  ASSERT_EQ(image.width, 1000);
  ASSERT_EQ(image.height, 500);

  // By the cell rule along Y = 100 every 50, Middle's blanked node (200,
  // 100) takes the sample at X 200. Top 105 105 115 115 | 135 135 145 145,
  // Middle 50 50 55 55 | 65 65 70 70, Base 20 20 15 15 10 5 5 0 0. The axis
  // spans -7.25...152.25: value v at pixel row 52 + (152.25 - v) / 159.5 *
  // 392, distance d at column 72 + 1.87 d.
  struct Sample {
    const char* what;
    int x, y;
    Rgb colour;
  };
  const Sample samples[] = {
      {"Top's band at d 25, value 77.5", 118, 235, kTop},
      {"Middle's band at d 25, value 35", 118, 340, kMiddle},
      {"Base's line at d 25, value 20", 118, 377, kBase},
      {"above Top at d 25, value 130", 118, 106, kWhite},
      {"below Base at d 25, value 10", 118, 401, kWhite},
      {"Top's band just before its gap, d 146.5", 345, 250, kTop},
      {"the gap just after Top's band, d 154", 360, 250, kWhite},
      {"the gap at the blanked sample, Top's band", 446, 205, kWhite},
      {"the gap at the blanked sample, Middle's band", 446, 340, kWhite},
      {"Top's band at d 375, value 107.5", 773, 162, kTop},
      {"Middle's band at d 375, value 35", 773, 340, kMiddle},
      {"the legend's first swatch", 842, 58, kTop},
      {"the legend's last swatch", 842, 98, kBase},
  };
  for (const Sample& s : samples) {
    EXPECT_EQ(image.at(s.x, s.y), s.colour) << s.what << " at " << s.x << ", " << s.y;
  }
}

}  // namespace
}  // namespace borehole
