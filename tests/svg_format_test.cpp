#include "render/svg/svg_format.h"

#include "render/svg/svg_common.h"
#include "support/column_of.h"
#include "support/expect_refusal.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace borehole {
namespace {

Project workedExample() {
  Project t;
  t.path = "window.prj";
  t.slices = {{"Sand & <gravel>", "", {255, 0, 128}, 0},
              {"Clay", "", {0, 256, -1}, 0},
              {"Rock", "", {0, 0, 0}, 0}};
  t.verticalScale = 100;
  return t;
}

struct Element {
  std::string tag;
  double x, y, width, height;
  std::string fill, text;
  std::string full;  // a cut text's whole, from its title
};

double attribute(const std::string& tag, const char* name) {
  const std::regex pattern(std::string(" ") + name + "=\"([^\"]*)\"");
  std::smatch m;
  return std::regex_search(tag, m, pattern) ? std::stod(m[1]) : -1;
}

std::string fillOf(const std::string& tag) {
  std::smatch m;
  return std::regex_search(tag, m, std::regex(" fill=\"([^\"]*)\"")) ? m[1].str() : "";
}

// The panels of a document: each panel's offset and its rect and text
// elements, in document order; the clip path's rectangle is not drawn.
struct Panel {
  double offset;
  std::vector<Element> elements;
};

std::vector<Panel> parsePanels(const std::string& svg) {
  std::vector<Panel> panels;
  const std::regex element(
      R"re(<clipPath[^>]*><rect[^>]*/></clipPath>|<g id="panel\d+" transform="translate\(([0-9.]+) 0\)">|<rect ([^>]*)/>|<text ([^>]*)>(?:<title>([^<]*)</title>)?([^<]*)</text>)re");
  for (std::sregex_iterator it(svg.begin(), svg.end(), element), end; it != end; ++it) {
    const std::smatch& m = *it;
    if (m[1].matched) {
      panels.push_back({std::stod(m[1]), {}});
    } else if (m[2].matched && !panels.empty()) {
      const std::string tag = " " + m[2].str();
      panels.back().elements.push_back({"rect", attribute(tag, "x"), attribute(tag, "y"),
                                        attribute(tag, "width"), attribute(tag, "height"),
                                        fillOf(tag), "", ""});
    } else if (m[3].matched && !panels.empty()) {
      const std::string tag = " " + m[3].str();
      panels.back().elements.push_back(
          {"text", attribute(tag, "x"), attribute(tag, "y"), 0, 0, fillOf(tag), m[5].str(),
           m[4].str()});
    }
  }
  return panels;
}

std::string svgOf(const Project& t, const std::vector<LocationColumn>& columns) {
  std::ostringstream out;
  writeSvg(out, t, columns, 200, 800);
  return out.str();
}

const LocationColumn kInside = columnOf({1, 2}, Cell{0, 0, 0}, {100, 80, 50});
const LocationColumn kOutside = outsideColumn({999, 2}, 3);

TEST(Svg, BandsAndLabelsAreTheFramesMappedToPixels) {
  const Project t = workedExample();
  const std::string svg = svgOf(t, {kInside});
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"200\" height=\"800\"", 0), 0u);
  const auto panels = parsePanels(svg);
  ASSERT_EQ(panels.size(), 1u);
  const auto& e = panels[0].elements;
  // Background, two bands, three value labels, two thickness labels, the
  // heading.
  ASSERT_EQ(e.size(), 9u);
  EXPECT_EQ(e[8].text, "1, 2");
  EXPECT_EQ(e[0].tag, "rect");
  EXPECT_EQ(e[0].fill, "#000000");
  EXPECT_EQ(e[0].width, 200);
  EXPECT_EQ(e[0].height, 800);

  const Frame frame = layoutFrame(t, kInside.at, kInside.zValues());
  const char* fills[] = {"#fe0080", "#00ff00"};  // 255 draws as 254, -1 as 0
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const Band& b = frame.bands[k];
    const Element& r = e[1 + k];
    EXPECT_DOUBLE_EQ(r.x, panelX(b.left, 200));
    EXPECT_DOUBLE_EQ(r.width, panelX(b.right, 200) - panelX(b.left, 200));
    EXPECT_NEAR(r.y, panelY(b.top, 800), 1e-4);
    EXPECT_NEAR(r.height, panelY(b.bottom, 800) - panelY(b.top, 800), 1e-4);
    EXPECT_EQ(r.fill, fills[k]);
  }
  // By hand: band 0 from y 0.9 to 0.7 is rows 40 to 120, columns 70 to 100.
  EXPECT_NEAR(e[1].x, 70, 1e-4);
  EXPECT_NEAR(e[1].y, 40, 1e-4);
  EXPECT_NEAR(e[1].height, 80, 1e-4);
  EXPECT_NEAR(e[2].y + e[2].height, 240, 1e-4);

  // A thickness label is cut where the panel ends, 90 pixels from its
  // start: 9 characters of 9.1 pixels, the last an ellipsis; its whole is
  // its title.
  const std::vector<std::string> texts = {"100.00", "80.00", "50.00", "20.00, S\u2026",
                                          "30.00, C\u2026"};
  EXPECT_EQ(e[6].full, "20.00, Sand &amp; &lt;gravel&gt;");
  EXPECT_EQ(e[7].full, "30.00, Clay");
  EXPECT_EQ(e[3].full, "");
  const std::vector<Label> labels = {frame.valueLabels[0], frame.valueLabels[1],
                                     frame.valueLabels[2], frame.thicknessLabels[0],
                                     frame.thicknessLabels[1]};
  for (std::size_t k = 0; k < texts.size(); ++k) {
    SCOPED_TRACE(texts[k]);
    const Element& text = e[3 + k];
    EXPECT_EQ(text.tag, "text");
    EXPECT_EQ(text.text, texts[k]);
    EXPECT_EQ(text.fill, "#ffffff");
    EXPECT_DOUBLE_EQ(text.x, panelX(labels[k].x, 200));
    EXPECT_NEAR(text.y, panelY(labels[k].y, 800), 1e-4);
  }
  EXPECT_NEAR(e[6].x, 110, 1e-4);  // the first thickness label at (0.1, 0.8)
  EXPECT_NEAR(e[6].y, 80, 1e-4);
}

TEST(Svg, LocationsStandSideBySideAndOneOutsideIsBackgroundAlone) {
  const auto panels = parsePanels(svgOf(workedExample(), {kInside, kOutside, kInside}));
  ASSERT_EQ(panels.size(), 3u);
  EXPECT_EQ(panels[0].offset, 0);
  EXPECT_EQ(panels[1].offset, 200);
  EXPECT_EQ(panels[2].offset, 400);
  // The background and the heading.
  ASSERT_EQ(panels[1].elements.size(), 2u);
  EXPECT_EQ(panels[1].elements[0].fill, "#000000");
  EXPECT_EQ(panels[1].elements[1].text, "999, 2");
  EXPECT_EQ(panels[2].elements.size(), panels[0].elements.size());
  const std::string svg = svgOf(workedExample(), {kInside, kOutside});
  EXPECT_NE(svg.find("width=\"400\" height=\"800\" viewBox=\"0 0 400 800\""), std::string::npos);
  EXPECT_NE(svg.find("<clipPath id=\"panel1-clip\">"), std::string::npos);
}

TEST(Svg, ALabelThatStartsOutsideThePanelIsLeftOut) {
  // 100 -> 0 at scale 10, each panel on its own, runs far below the window:
  // the band is cut by the clip path, the second value label starts below
  // the panel and is not drawn.
  Project t = workedExample();
  t.slices.pop_back();
  t.verticalScale = 10;
  std::ostringstream out;
  writeSvgBegin(out, 1, 200, 800);
  writeSvgPanel(out, t, columnOf({1, 2}, Cell{0, 0, 0}, {100, 0}), 0, 200, 800, "W");
  writeSvgEnd(out);
  const auto panels = parsePanels(out.str());
  ASSERT_EQ(panels.size(), 1u);
  std::vector<std::string> texts;
  for (const Element& e : panels[0].elements) {
    if (e.tag == "text") texts.push_back(e.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"100.00", "W"}));
}

// Panels side by side on one datum: a value stands at one height in each,
// the highest top at the window's 0.9; each on its own, every top there.
// The worked example's scale is 100: 20 units are 80 pixels.
TEST(Svg, PanelsOnOneDatumPutAValueAtOneHeight) {
  const LocationColumn high = columnOf({1, 2}, Cell{0, 0, 0}, {100, 80, 50});
  const LocationColumn low = columnOf({3, 4}, Cell{0, 0, 0}, {80, 60, 40});
  struct Case {
    const char* what;
    bool shared;
    double lowTop;  // the pixel row of the low panel's first band's top
  };
  const Case cases[] = {{"one datum", true, 120}, {"each its own", false, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Project t = workedExample();
    PanelLayout layout;
    if (c.shared) layout.shared = sharedHang(t, {high, low}, ValueSense::elevation);
    std::ostringstream out;
    writeSvgBegin(out, 2, 200, 800);
    writeSvgPanel(out, t, high, 0, 200, 800, "", ValueSense::elevation, layout);
    writeSvgPanel(out, t, low, 1, 200, 800, "", ValueSense::elevation, layout);
    writeSvgEnd(out);
    const auto panels = parsePanels(out.str());
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_NEAR(panels[0].elements[1].y, 40, 1e-9);
    EXPECT_NEAR(panels[1].elements[1].y, c.lowTop, 1e-9);
  }
}

// A blank slice, whatever number stands for it, is a gap: no band to or
// from it, its label "blank" midway between its neighbours' boundaries.
// Before, a blank's number was drawn as a depth, and NaN was refused.
TEST(Svg, ABlankIsAGapWhateverItsNumber) {
  const double kBlanks[] = {1.70141e38, NAN};
  for (const double blank : kBlanks) {
    SCOPED_TRACE(blank);
    const auto panels =
        parsePanels(svgOf(workedExample(), {columnOf({1, 2}, Cell{0, 0, 0}, {100, blank, 50})}));
    ASSERT_EQ(panels.size(), 1u);
    std::vector<std::string> texts;
    int bands = 0;
    double blankY = 0;
    for (const Element& e : panels[0].elements) {
      if (e.tag == "rect" && e.fill != "#000000") ++bands;
      if (e.tag == "text") texts.push_back(e.text);
      if (e.text == "blank") blankY = e.y;
    }
    EXPECT_EQ(bands, 0);
    EXPECT_EQ(texts, (std::vector<std::string>{"100.00", "blank", "50.00", "1, 2"}));
    // 100 at row 40, 50 at row 240.
    EXPECT_NEAR(blankY, 140, 1e-9);
  }
}

// Regression: a scale of 1e-300 or values of 1e38 wrote height="inf",
// y="inf" and height="nan", and the run ended with status 0.
TEST(Svg, EveryCoordinateIsANumberWithinReachOfThePanel) {
  struct Case {
    const char* what;
    double scale;
    std::vector<double> z;
  };
  const Case cases[] = {
      {"a scale of 1e-300", 1e-300, {100, 80, 50}},
      {"values of 1e38 and back", 1, {1e38, -1e38, 1e38}},
      {"1e38 at a scale of 1e-3", 1e-3, {0, 1e38, 0}},
      {"the largest doubles", 1, {DBL_MAX, -DBL_MAX, DBL_MAX}},
      {"a blank among the values", 80, {100, 1.70141e38, 50}},
      {"a scale of -1e300", -1e300, {1e300, -1e300, 0}},
  };
  const std::regex coordinate(R"re( (x|y|width|height)="([^"]*)")re");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Project t = workedExample();
    t.verticalScale = c.scale;
    const std::string svg = svgOf(t, {columnOf({1, 2}, Cell{0, 0, 0}, c.z)});
    int count = 0;
    for (std::sregex_iterator it(svg.begin(), svg.end(), coordinate), end; it != end; ++it) {
      const std::string attribute = (*it)[1], text = (*it)[2];
      const double v = std::stod(text);
      ASSERT_TRUE(std::isfinite(v)) << attribute << "=\"" << text << '"';
      // Held at drawing coordinates -2...2: pixels -400...1200 of 800.
      const bool across = attribute == "x" || attribute == "width";
      EXPECT_GE(v, across ? 0 : -400) << attribute;
      EXPECT_LE(v, across ? 200 : 1600) << attribute;
      ++count;
    }
    EXPECT_GE(count, 4 * 4);  // the clip, the background, two bands, some labels
  }
}

TEST(Svg, ColoursAreClampedScaledAndRounded) {
  struct Case {
    int written, byte;
  };
  const Case cases[] = {{0, 0}, {64, 64}, {128, 128}, {255, 254}, {256, 255}, {300, 255}, {-1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(colourByte(colourIntensity(c.written)), c.byte);
  }
}

TEST(Svg, TextIsEscapedAndInvalidUtf8Replaced) {
  struct Case {
    std::string text, xml;
  };
  const Case cases[] = {
      {"a&b<c>\"d'", "a&amp;b&lt;c&gt;&quot;d&apos;"},
      {"Kies \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "Kies \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"bad\xFF", "bad\xEF\xBF\xBD"},
      {"cut\xE2\x82", "cut\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"overlong\xC0\xAF", "overlong\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate\xED\xA0\x80", "surrogate\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"bell\x07", "bell\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(xmlText(c.text), c.xml);
  }
}

}  // namespace
}  // namespace borehole
