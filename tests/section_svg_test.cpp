/*
 * Checks the section SVG writer by rendering sections and reading the text back with regular
 * expressions rather than an XML parser. attribute, pointsOf and shapesOf turn each self-closing
 * path or polyline into a Shape, and legendOf pairs each legend swatch with its label. The tests
 * then compare counts, order, colours and coordinates. sectionSvg runs the whole chain from
 * project file and along-text through sampling, reading and layout, so a failure here can come
 * from any of those stages as well as from the writer.
 */
#include "render/svg/section_svg.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "project/get_projectFile.h"
#include "model/column/column.h"
#include "sites/along.h"

namespace borehole {
namespace {

// A shape read back from the document: its element, class, fill or stroke
// and its points (a path's M/L pairs, a polyline's points).
struct Shape {
  std::string element, cls, colour;
  std::vector<Point> points;
};

std::string attribute(const std::string& tag, const char* name) {
  std::smatch m;
  // The leading space makes the name start an attribute, so a short name such as d cannot match
  // the tail of a longer name like id; a missing attribute gives an empty string.
  const std::regex pattern(std::string(" ") + name + "=\"([^\"]*)\"");
  return std::regex_search(tag, m, pattern) ? m[1].str() : "";
}

std::vector<Point> pointsOf(const std::string& text) {
  std::vector<Point> points;
  // A number may hold only signs, digits and dots, so a path's M and L letters and the spaces
  // between pairs are skipped, and each X,Y pair becomes one Point.
  const std::regex pair(R"(([-0-9.]+),([-0-9.]+))");
  for (std::sregex_iterator it(text.begin(), text.end(), pair), end; it != end; ++it) {
    points.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
  }
  return points;
}

std::vector<Shape> shapesOf(const std::string& svg) {
  std::vector<Shape> shapes;
  // Only self-closing path and polyline elements are read; group 2 keeps the attribute text with
  // its leading space, which attribute relies on.
  const std::regex element(R"(<(path|polyline)( [^>]*)/>)");
  for (std::sregex_iterator it(svg.begin(), svg.end(), element), end; it != end; ++it) {
    const std::string tag = (*it)[2];
    const bool path = (*it)[1] == "path";
    // A band path is read by its fill and d outline, and a surface polyline by its stroke and
    // points, so colour holds whichever one paints the shape.
    shapes.push_back({(*it)[1], attribute(tag, "class"), attribute(tag, path ? "fill" : "stroke"),
                      pointsOf(attribute(tag, path ? "d" : "points"))});
  }
  return shapes;
}

// The legend as read back: each swatch's fill and the text after it.
std::vector<std::pair<std::string, std::string>> legendOf(const std::string& svg) {
  std::vector<std::pair<std::string, std::string>> legend;
  // An entry counts only when its legend text sits on the very next line after its swatch.
  const std::regex entry(
      R"re(<rect class="swatch"[^>]* fill="([^"]*)"[^>]*/>\n<text class="legend"[^>]*>([^<]*)</text>)re");
  for (std::sregex_iterator it(svg.begin(), svg.end(), entry), end; it != end; ++it) {
    legend.push_back({(*it)[1], (*it)[2]});
  }
  return legend;
}

// The SVG of a plane fixture's section.
std::string sectionSvg(const char* project, const std::string& along, double step, Method method) {
  const Project table = loadProject(project);
  const Polyline line = polylineOf(parseAlong(along));
  const auto samples = samplesByStep(line, step);
  const std::vector<Location> at = locationsOf(samples);
  const Borehole b = readBorehole(table, at, method);
  std::vector<std::vector<SliceReading>> readings;
  // One vector of slice readings is added per location, in sample order, so readings[i] belongs to
  // samples[i].
  for (const Location& l : at) readings.push_back(readingsOf(b.columnAt(l)));
  std::ostringstream out;
  writeSectionSvg(out, layoutSection(table, line, samples, readings));
  return out.str();
}

// Top, Middle and Base written (255,0,0), (0,255,0), (0,0,255): 255 draws as 254.
const char* kTop = "#fe0000";
const char* kMiddle = "#00fe00";
const char* kBase = "#0000fe";

TEST(SectionSvg, OneFilledShapePerSlicePerUnbrokenStretch) {
  struct Case {
    const char* what;
    const char* project;
    const char* along;
    Method method;
    std::vector<std::string> bands, lines;  // fills, then strokes, in order
  };
  const Case cases[] = {
      {"unbroken", "section/planes.prj", "0,100:400,100", Method::cell, {kTop, kMiddle}, {kBase}},
      {"a blanked Middle node, by the cell",
       "section/planes_blanked.prj",
       "0,100:400,100",
       Method::cell,
       {kTop, kTop, kMiddle, kMiddle},
       {kBase}},
      {"a blanked Middle node, bilinear",
       "section/planes_blanked.prj",
       "0,100:400,100",
       Method::bilinear,
       {kTop, kTop, kMiddle, kMiddle},
       {kBase}},
      {"out past X 400 and back",
       "section/planes.prj",
       "0,50:600,50:600,150:0,150",
       Method::cell,
       {kTop, kTop, kMiddle, kMiddle},
       {kBase, kBase}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto shapes = shapesOf(sectionSvg(c.project, c.along, 50, c.method));
    // Fills come first in slice order, then strokes: Top and Middle each become a band and Base,
    // the last slice, a surface line. A stretch with no value splits a shape, so the blanked
    // Middle node splits both bands, and the leg past X 400 splits all three.
    ASSERT_EQ(shapes.size(), c.bands.size() + c.lines.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      SCOPED_TRACE(i);
      const bool band = i < c.bands.size();
      EXPECT_EQ(shapes[i].element, band ? "path" : "polyline");
      EXPECT_EQ(shapes[i].cls, band ? "band" : "surface");
      EXPECT_EQ(shapes[i].colour, band ? c.bands[i] : c.lines[i - c.bands.size()]);
    }
  }
}

TEST(SectionSvg, TheGapLiesWhereTheBlankedNodeIs) {
  // Bilinear along Y = 100 every 50: Middle is blank from X 100 to 250, so
  // Top's band runs over samples 0...1 and 6...8. The axis spans the values
  // drawn, 0...145, with 7.25 each side: value v at Y 52 + (152.25 - v) /
  // 159.5 * 392, distance d at X 72 + 1.87 d.
  const auto shapes =
      shapesOf(sectionSvg("section/planes_blanked.prj", "0,100:400,100", 50, Method::bilinear));
  // Two Top bands, two Middle bands and one Base line; Top's pieces come first, so shapes 0 and 1
  // are the ones checked below.
  ASSERT_EQ(shapes.size(), 5u);
  // For example the top of the drawn values, v = 145, lands at 52 + 7.25 / 159.5 * 392, about Y
  // 69.82, and the line's end, d = 400, at X 72 + 748 = 820.
  auto y = [](double v) { return 52 + (152.25 - v) / 159.5 * 392; };
  auto x = [](double d) { return 72 + 1.87 * d; };
  struct Corner {
    double d, v;
  };
  // Top 105, 110 over Middle 50, 52.5; then Top 135, 140, 145 over 65, 67.5, 70.
  const std::vector<std::vector<Corner>> outlines = {
      {{0, 105}, {50, 110}, {50, 52.5}, {0, 50}},
      {{300, 135}, {350, 140}, {400, 145}, {400, 70}, {350, 67.5}, {300, 65}}};
  for (std::size_t b = 0; b < 2; ++b) {
    SCOPED_TRACE(b);
    // Each outline runs along the upper slice left to right and back along the lower one right to
    // left, one point per sample, so three samples give six points.
    ASSERT_EQ(shapes[b].points.size(), outlines[b].size());
    for (std::size_t i = 0; i < outlines[b].size(); ++i) {
      EXPECT_NEAR(shapes[b].points[i].x, x(outlines[b][i].d), 0.006);
      EXPECT_NEAR(shapes[b].points[i].y, y(outlines[b][i].v), 0.006);
    }
  }
  // Base has a value everywhere: one line over all nine samples.
  ASSERT_EQ(shapes[4].points.size(), 9u);
  // Sample 4 is (200, 100), where Base = 10 - 10 + 10 = 10.
  EXPECT_NEAR(shapes[4].points[4].y, y(10), 0.006);
}

Project namedTable() {
  Project t;
  // The path and slice names carry each character that XML escapes, the colours fall in range,
  // above 255 and below 0, and the last name ends in a byte that is not valid UTF-8.
  t.path = "Tom & Jerry's <wells>.prj";
  t.slices = {{"Sand & <gravel>", "", {255, 0, 128}, 0},
              {"Clay \"blue\"", "", {0, 256, -1}, 0},
              {"Rock\xFF", "", {300, 64, 0}, 0}};
  return t;
}

TEST(SectionSvg, TheLegendKeepsProjectOrderColoursAndEscapes) {
  const Project t = namedTable();
  const Polyline line = polylineOf({{0, 0}, {10, 0}});
  // Two samples at distances 0 and 10 on vertices 0 and 1, each with three ok readings of 3, 2 and
  // 1.
  const std::vector<SectionSample> samples = {{{0, 0}, 0, 0}, {{10, 0}, 10, 1}};
  std::vector<std::vector<SliceReading>> readings(2);
  for (auto& r : readings) {
    for (const double v : {3.0, 2.0, 1.0}) r.push_back({SliceStatus::ok, v, {}, {}, {}});
  }
  std::ostringstream out;
  // The explicit 640 by 480 size must reappear in the header's width, height and viewBox.
  writeSectionSvg(out, layoutSection(t, line, samples, readings, 640, 480));
  const std::string svg = out.str();
  // rfind from position 0 can only match at the start, so this asserts that the document begins
  // with exactly this declaration and svg tag.
  EXPECT_EQ(
      svg.rfind(
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
          "version=\"1.1\" width=\"640\" height=\"480\" viewBox=\"0 0 640 480\">\n",
          0),
      0u);
  // Clamped to 0...255 and rounded as the column's picture is.
  const std::vector<std::pair<std::string, std::string>> want = {
      {"#fe0080", "Sand &amp; &lt;gravel&gt;"},
      {"#00ff00", "Clay &quot;blue&quot;"},
      {"#ff4000", "Rock\xEF\xBF\xBD"}};
  // Going by the expected colours, 255 gives fe, 128 gives 80 and 64 gives 40, while 256 and 300
  // give ff and -1 gives 00; the lone 0xFF byte is replaced, and entries keep project order.
  EXPECT_EQ(legendOf(svg), want);
  const std::string title =
      "Tom &amp; Jerry&apos;s &lt;wells&gt;.prj: section from (0, 0) to (10, 0)";
  // The escaped title must appear twice, as the title element and as visible text.
  EXPECT_NE(svg.find("<title>" + title + "</title>"), std::string::npos);
  EXPECT_NE(svg.find(">" + title + "</text>"), std::string::npos);
  const auto shapes = shapesOf(svg);
  // Three slices give two bands and one surface line, painted in the legend's colours.
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(shapes[0].colour, "#fe0080");
  EXPECT_EQ(shapes[1].colour, "#00ff00");
  EXPECT_EQ(shapes[2].colour, "#ff4000");
  EXPECT_NE(svg.find(">vertical exaggeration "), std::string::npos);
}

}  // namespace
}  // namespace borehole
