// The section's SVG in a real browser: headless Chromium renders it, and
// the bands, the gap and the background are where the arithmetic puts them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "project/get_projectFile.h"
#include "frame/well_section.h"
#include "model/column/column.h"
#include "sites/along.h"
#include "render/svg/section_svg.h"
#include "render/svg/well_svg.h"
#include "support/path_fixtures.h"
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

// A folder of its own for one browser run, removed at the end.
struct TempFolder {
  std::string path;
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "borehole-labels-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~TempFolder() {
    if (!path.empty()) std::filesystem::remove_all(path);
  }
};

// A small picture of one well with ten picks 4 m of MD apart, each
// label wanted where the one before it stands, beside a legend that the
// labels near the plot's right edge would run into.
std::string crowdedWellSvg() {
  const Project project = loadProject("wells/flat.prj");
  const WellPath well =
      straightPath({{0, 1000, 2000, 50}, {100, 1030, 2000, 150}, {200, 1030, 2020, 250}});
  std::vector<WellRecord> records;
  for (int i = 0; i < 10; ++i) {
    WellRecord r;
    r.slice = i % 2;
    r.md = 120 + 4 * i;
    records.push_back(r);
  }
  const std::vector<SectionSample> samples = wellSamples(well, 40, 25);
  std::vector<Location> at;
  for (const SectionSample& s : samples) at.push_back(s.at);
  const Borehole borehole = readBorehole(project, at);
  std::ostringstream out;
  WellSvgWriter writer(out, 1, 500, 300);
  writer.add(layoutWellSection(project, well, records, borehole, samples, 500, 300,
                               ValueSense::depth, {"m", 2, true}));
  writer.close();
  return out.str();
}

// The page's script: every text's box (getBBox, through the text's own
// transform), each swatch's and the plot's, one line each, as "KIND CLASS
// LEFT TOP RIGHT BOTTOM", into a pre the dumped DOM holds.
const char* const kBoxScript = R"js(
<script>
window.onload = function () {
  const lines = [];
  const boxOf = function (el) {
    const b = el.getBBox(), m = el.getCTM();
    const xs = [], ys = [];
    for (const [x, y] of [[b.x, b.y], [b.x + b.width, b.y], [b.x, b.y + b.height],
                          [b.x + b.width, b.y + b.height]]) {
      xs.push(m.a * x + m.c * y + m.e);
      ys.push(m.b * x + m.d * y + m.f);
    }
    return [Math.min(...xs), Math.min(...ys), Math.max(...xs), Math.max(...ys)];
  };
  for (const el of document.querySelectorAll('svg text')) {
    lines.push('text ' + (el.getAttribute('class') || '-') + ' ' + boxOf(el).join(' '));
  }
  for (const el of document.querySelectorAll('svg rect.swatch, svg rect.plot')) {
    lines.push('rect ' + el.getAttribute('class') + ' ' + boxOf(el).join(' '));
  }
  const pre = document.createElement('pre');
  pre.id = 'boxes';
  pre.textContent = 'BOXES\n' + lines.join('\n') + '\nEND';
  document.body.appendChild(pre);
};
</script>
)js";

struct BoxLine {
  std::string kind, cls;
  double left, top, right, bottom;
};

bool apart(const BoxLine& a, const BoxLine& b) {
  // Half a pixel of antialiasing is no overlap.
  constexpr double slack = 0.5;
  return a.right <= b.left + slack || b.right <= a.left + slack || a.bottom <= b.top + slack ||
         b.bottom <= a.top + slack;
}

// Whether a box lies wholly inside the plot or wholly outside it: it does
// not cross the plot's frame.
bool clearOfFrame(const BoxLine& a, const BoxLine& plot) {
  const bool inside = a.left >= plot.left && a.right <= plot.right && a.top >= plot.top &&
                      a.bottom <= plot.bottom;
  return inside || apart(a, plot);
}

TEST(SectionInBrowser, NoTwoLabelBoxesOfACrowdedWellSectionOverlap) {
  const TempFolder folder;
  ASSERT_FALSE(folder.path.empty());
  const std::string page = folder.path + "/labels.html";
  std::string svg = crowdedWellSvg();
  svg.erase(0, svg.find("<svg"));  // inline in HTML: no XML prologue
  std::ofstream(page) << "<!DOCTYPE html><html><body style=\"margin:0\">" << svg << kBoxScript
                      << "</body></html>\n";
  const RunResult browser = runProgram(
      BOREHOLE_CHROMIUM,
      {"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
       "--no-first-run", "--disable-component-update", "--disable-sync",
       "--user-data-dir=" + folder.path + "/profile", "--virtual-time-budget=5000",
       "--dump-dom", "file://" + page},
      folder.path, 120);
  ASSERT_EQ(browser.exitStatus, 0) << browser.err;
  const std::size_t from = browser.out.find("BOXES\n"), to = browser.out.find("\nEND");
  ASSERT_NE(from, std::string::npos) << browser.out.substr(0, 2000);
  std::istringstream lines(browser.out.substr(from + 6, to - from - 6));
  std::vector<BoxLine> texts, swatches;
  std::optional<BoxLine> plot;
  for (BoxLine b; lines >> b.kind >> b.cls >> b.left >> b.top >> b.right >> b.bottom;) {
    if (b.kind == "text") texts.push_back(b);
    if (b.cls == "swatch") swatches.push_back(b);
    if (b.cls == "plot") plot = b;
  }
  ASSERT_TRUE(plot);
  std::size_t pickLabels = 0;
  for (const BoxLine& t : texts) pickLabels += t.cls == "pick-label";
  ASSERT_EQ(pickLabels, 10u);  // every label found a place
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i].cls + " " + std::to_string(i));
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      EXPECT_TRUE(apart(texts[i], texts[j])) << "overlaps " << texts[j].cls << " " << j;
    }
    for (const BoxLine& swatch : swatches) EXPECT_TRUE(apart(texts[i], swatch));
    EXPECT_TRUE(clearOfFrame(texts[i], *plot));
  }
}

}  // namespace
}  // namespace borehole
