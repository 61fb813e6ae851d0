#include "render/svg/section_svg.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "render/svg/svg_format.h"

namespace borehole {
namespace {

// A pixel coordinate to a hundredth of a pixel, trailing zeros dropped.
std::string px(double value) {
  char text[512];  // the largest double takes 312 characters
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string s = text;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s == "-0" ? "0" : s;
}

std::string hexColour(const Colour& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colourByte(c.red), colourByte(c.green),
                colourByte(c.blue));
  return text;
}

const char* anchorName(Anchor anchor) {
  switch (anchor) {
    case Anchor::start:
      return "start";
    case Anchor::middle:
      return "middle";
    case Anchor::end:
      return "end";
  }
  return "start";
}

void writeText(std::ostream& out, const SectionText& t, const char* cls) {
  out << "<text class=\"" << cls << "\" x=\"" << px(t.x) << "\" y=\"" << px(t.y)
      << "\" text-anchor=\"" << anchorName(t.anchor) << "\">" << xmlText(t.text) << "</text>\n";
}

void writeLine(std::ostream& out, const char* cls, double x1, double y1, double x2, double y2,
               const char* stroke, double strokeWidth) {
  out << "<line class=\"" << cls << "\" x1=\"" << px(x1) << "\" y1=\"" << px(y1) << "\" x2=\""
      << px(x2) << "\" y2=\"" << px(y2) << "\" stroke=\"" << stroke << "\" stroke-width=\""
      << px(strokeWidth) << "\"/>\n";
}

void writeShapes(std::ostream& out, const SectionFrame& frame) {
  for (const SectionBand& band : frame.bands) {
    out << "<path class=\"band\" fill=\"" << hexColour(band.colour) << "\" d=\"";
    for (std::size_t i = 0; i < band.outline.size(); ++i) {
      out << (i == 0 ? "M" : " L") << px(band.outline[i].x) << ',' << px(band.outline[i].y);
    }
    out << " Z\"/>\n";
  }
  for (const SectionLine& line : frame.lastSurface) {
    out << "<polyline class=\"surface\" fill=\"none\" stroke=\"" << hexColour(line.colour)
        << "\" stroke-width=\"2\" stroke-linejoin=\"round\" points=\"";
    for (std::size_t i = 0; i < line.points.size(); ++i) {
      out << (i == 0 ? "" : " ") << px(line.points[i].x) << ',' << px(line.points[i].y);
    }
    out << "\"/>\n";
  }
}

void writeAxes(std::ostream& out, const SectionFrame& frame) {
  const PlotArea& p = frame.plot;
  for (const VertexMark& v : frame.vertices) {
    writeLine(out, "vertex", v.x, p.top, v.x, p.bottom, "#606060", 0.75);
    writeText(out, v.label, "vertex-label");
  }
  out << "<rect class=\"plot\" x=\"" << px(p.left) << "\" y=\"" << px(p.top) << "\" width=\""
      << px(p.right - p.left) << "\" height=\"" << px(p.bottom - p.top)
      << "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n";
  for (const Tick& t : frame.distanceTicks) {
    writeLine(out, "tick", t.position, p.bottom, t.position, p.bottom + 5, "#000000", 1);
    writeText(out, t.label, "tick-label");
  }
  for (const Tick& t : frame.valueTicks) {
    writeLine(out, "tick", p.left - 5, t.position, p.left, t.position, "#000000", 1);
    writeText(out, t.label, "tick-label");
  }
}

void writeLegend(std::ostream& out, const SectionFrame& frame) {
  for (const LegendEntry& e : frame.legend) {
    out << "<rect class=\"swatch\" x=\"" << px(e.x) << "\" y=\"" << px(e.y) << "\" width=\""
        << px(e.size) << "\" height=\"" << px(e.size) << "\" fill=\"" << hexColour(e.colour)
        << "\" stroke=\"#000000\" stroke-width=\"0.5\"/>\n";
    writeText(out, e.label, "legend");
  }
}

}  // namespace

void writeSectionSvg(std::ostream& out, const SectionFrame& frame) {
  const std::string w = std::to_string(frame.width), h = std::to_string(frame.height);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << w << "\" height=\""
      << h << "\" viewBox=\"0 0 " << w << ' ' << h << "\">\n"
      << "<title>" << xmlText(frame.title.text) << "</title>\n"
      << "<rect x=\"0\" y=\"0\" width=\"" << w << "\" height=\"" << h << "\" fill=\"#ffffff\"/>\n"
      << "<g font-family=\"sans-serif\" font-size=\"12\" fill=\"#000000\">\n";
  writeShapes(out, frame);
  writeAxes(out, frame);
  writeLegend(out, frame);
  writeText(out, frame.title, "title");
  writeText(out, frame.distanceCaption, "caption");
  writeText(out, frame.valueCaption, "caption");
  writeText(out, frame.exaggeration, "exaggeration");
  out << "</g>\n</svg>\n";
}

}  // namespace borehole
