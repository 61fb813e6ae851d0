/*
 * Turns an already laid-out SectionFrame into SVG. Every position, colour and text comes from the
 * frame; the code here only writes elements. writeSectionSvg wraps writeSectionContent in the
 * document opening and a title. writeSectionContent paints in a fixed order: background, bands and
 * last surface, vertex and well lines, frame and ticks, haloed labels, legend, then title and
 * captions. Because of that order, later items sit on top of earlier ones. Every text takes its
 * font and fill from one enclosing group.
 */
#include "render/svg/section_svg.h"

#include <string>

#include "core/text_format.h"
#include "render/svg/svg_common.h"

namespace borehole {
namespace {

const char* anchorName(Anchor anchor) {
  switch (anchor) {
    case Anchor::start:
      return "start";
    case Anchor::middle:
      return "middle";
    case Anchor::end:
      return "end";
  }
  // Reached only for a value outside the three enumerators, which is then anchored as "start".
  return "start";
}

// A text that is empty was given no place: nothing is written.
void writeText(std::ostream& out, const SectionText& t, const char* cls) {
  // The frame marks a text that has no place by leaving it empty. Skipping it here lets a tick,
  // for example, keep its line without a number.
  if (t.text.empty()) return;
  out << "<text class=\"" << cls << "\" x=\"" << pixelNumber(t.x) << "\" y=\""
      << pixelNumber(t.y) << "\" text-anchor=\"" << anchorName(t.anchor) << '"';
  if (t.upright) {
    // The rotation is about the text's own anchor point, so upright text reads bottom to top from
    // the position the frame gave it.
    out << " transform=\"rotate(-90 " << pixelNumber(t.x) << ' ' << pixelNumber(t.y) << ")\"";
  }
  out << '>' << xmlText(t.text) << "</text>\n";
}

void writeLine(std::ostream& out, const char* cls, double x1, double y1, double x2, double y2,
               const char* stroke, double strokeWidth) {
  out << "<line class=\"" << cls << "\" x1=\"" << pixelNumber(x1) << "\" y1=\""
      << pixelNumber(y1) << "\" x2=\"" << pixelNumber(x2) << "\" y2=\"" << pixelNumber(y2)
      << "\" stroke=\"" << stroke << "\" stroke-width=\"" << pixelNumber(strokeWidth) << "\"/>\n";
}

// Bands are painted first, so the surface lines, vertex lines, frame and labels all lie over them.
void writeShapes(std::ostream& out, const SectionFrame& frame) {
  for (const SectionBand& band : frame.bands) {
    out << "<path class=\"band\" fill=\"" << hexColour(band.colour) << "\" d=\"";
    for (std::size_t i = 0; i < band.outline.size(); ++i) {
      const Point& at = band.outline[i];
      out << (i == 0 ? "M" : " L") << pixelNumber(at.x) << ',' << pixelNumber(at.y);
    }
    out << " Z\"/>\n";
  }
  // Each stretch of the last surface is its own polyline, so a gap between stretches stays
  // undrawn; round joins smooth the corners.
  for (const SectionLine& line : frame.lastSurface) {
    out << "<polyline class=\"surface\" fill=\"none\" stroke=\"" << hexColour(line.colour)
        << "\" stroke-width=\"2\" stroke-linejoin=\"round\" points=\"";
    for (std::size_t i = 0; i < line.points.size(); ++i) {
      const Point& at = line.points[i];
      out << (i == 0 ? "" : " ") << pixelNumber(at.x) << ',' << pixelNumber(at.y);
    }
    out << "\"/>\n";
  }
}

void writeAxes(std::ostream& out, const SectionFrame& frame) {
  const PlotArea& p = frame.plot;
  // Vertex lines and dashed well lines span the whole plot height. They are drawn before the
  // frame's rectangle, so its border stays on top where they meet it.
  for (const VertexMark& v : frame.vertices) {
    writeLine(out, "vertex", v.x, p.top, v.x, p.bottom, "#606060", 0.75);
  }
  for (const VertexMark& w : frame.wells) {
    out << "<line class=\"well-mark\" x1=\"" << pixelNumber(w.x) << "\" y1=\"" << pixelNumber(p.top)
        << "\" x2=\"" << pixelNumber(w.x) << "\" y2=\"" << pixelNumber(p.bottom)
        << "\" stroke=\"#000000\" stroke-width=\"1\" stroke-dasharray=\"4 3\"/>\n";
  }
  out << "<rect class=\"plot\" x=\"" << pixelNumber(p.left) << "\" y=\"" << pixelNumber(p.top)
      << "\" width=\"" << pixelNumber(p.right - p.left) << "\" height=\""
      << pixelNumber(p.bottom - p.top)
      << "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n";
  // Only the 5-pixel outward tick lines are positioned here; each number's place comes with its
  // label in the frame.
  for (const Tick& t : frame.distanceTicks) {
    writeLine(out, "tick", t.position, p.bottom, t.position, p.bottom + 5, "#000000", 1);
    writeText(out, t.label, "tick-label");
  }
  for (const Tick& t : frame.valueTicks) {
    writeLine(out, "tick", p.left - 5, t.position, p.left, t.position, "#000000", 1);
    writeText(out, t.label, "tick-label");
  }
}

// The labels that may stand over the bands, each on a white halo.
void writeMarkLabels(std::ostream& out, const SectionFrame& frame) {
  // With a white 3-pixel stroke and paint-order "stroke", each glyph gets a white halo painted
  // under its black fill, keeping labels legible over coloured bands.
  out << "<g class=\"labels\" stroke=\"#ffffff\" stroke-width=\"3\" paint-order=\"stroke\""
         " stroke-linejoin=\"round\">\n";
  for (const VertexMark& v : frame.vertices) writeText(out, v.label, "vertex-label");
  for (const VertexMark& w : frame.wells) writeText(out, w.label, "well-label");
  out << "</g>\n";
}

void writeLegend(std::ostream& out, const SectionFrame& frame) {
  for (const LegendEntry& e : frame.legend) {
    // A thin black outline keeps a pale swatch visible against the white background.
    out << "<rect class=\"swatch\" x=\"" << pixelNumber(e.x) << "\" y=\"" << pixelNumber(e.y)
        << "\" width=\"" << pixelNumber(e.size) << "\" height=\"" << pixelNumber(e.size)
        << "\" fill=\"" << hexColour(e.colour)
        << "\" stroke=\"#000000\" stroke-width=\"0.5\"/>\n";
    writeText(out, e.label, "legend");
  }
}

}  // namespace

void writeSectionText(std::ostream& out, const SectionText& text, const char* cls) {
  writeText(out, text, cls);
}

void writeSectionSvg(std::ostream& out, const SectionFrame& frame) {
  writeSvgOpening(out, static_cast<std::size_t>(frame.width),
                  static_cast<std::size_t>(frame.height));
  out << "<title>" << xmlText(frame.title.text) << "</title>\n";
  writeSectionContent(out, frame);
  out << "</svg>\n";
}

void writeSectionContent(std::ostream& out, const SectionFrame& frame) {
  const std::string w = std::to_string(frame.width), h = std::to_string(frame.height);
  // The group sets the font and black fill that every text inside inherits, since writeText sets
  // neither itself.
  out << "<rect x=\"0\" y=\"0\" width=\"" << w << "\" height=\"" << h << "\" fill=\"#ffffff\"/>\n"
      << "<g font-family=\"sans-serif\" font-size=\"12\" fill=\"#000000\">\n";
  writeShapes(out, frame);
  writeAxes(out, frame);
  writeMarkLabels(out, frame);
  writeLegend(out, frame);
  // The title and captions come last, so nothing drawn earlier covers them.
  writeText(out, frame.title, "title");
  writeText(out, frame.distanceCaption, "caption");
  writeText(out, frame.valueCaption, "caption");
  writeText(out, frame.exaggeration, "exaggeration");
  out << "</g>\n";
}

}  // namespace borehole
