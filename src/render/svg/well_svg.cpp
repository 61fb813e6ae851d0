/*
 * Writes stacked well pictures. The constructor opens a document count heights tall. Each add
 * draws one well in a group shifted down by the heights of the wells before it, and close ends the
 * document. Calls must go constructor, then add for each well in order, then close. done_ counts
 * the wells added and sets both the offset and the clip id.
 */
#include "render/svg/well_svg.h"

#include <string>

#include "core/text_format.h"
#include "render/svg/section_svg.h"
#include "render/svg/svg_common.h"

namespace borehole {

WellSvgWriter::WellSvgWriter(std::ostream& out, std::size_t count, int width, int height)
    : out_(out), height_(height) {
  // Zero wells still give a document one well high.
  writeSvgOpening(out_, static_cast<std::size_t>(width),
                  static_cast<std::size_t>(height) * (count > 0 ? count : 1));
  out_ << "<title>wells</title>\n";
}

void WellSvgWriter::add(const WellSectionFrame& frame,
                        const std::function<void(std::ostream&)>& overlay) {
  const std::string id = "plot" + std::to_string(done_);
  const PlotArea& p = frame.section.plot;
  // Widening to long long keeps height times index from overflowing int; e.g. height 600 and the
  // third well (done_ 2) give an offset of 1200.
  out_ << "<g transform=\"translate(0," << static_cast<long long>(height_) * static_cast<long long>(done_)
       << ")\">\n";
  // Incremented after the id and offset have used it, so the first well sits at 0 with id plot0.
  ++done_;
  writeSectionContent(out_, frame.section);
  out_ << "<clipPath id=\"" << id << "\"><rect x=\"" << pixelNumber(p.left) << "\" y=\""
       << pixelNumber(p.top) << "\" width=\"" << pixelNumber(p.right - p.left) << "\" height=\""
       << pixelNumber(p.bottom - p.top) << "\"/></clipPath>\n";
  out_ << "<polyline class=\"well\" clip-path=\"url(#" << id
       << ")\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\" points=\"";
  for (std::size_t i = 0; i < frame.path.size(); ++i) {
    out_ << (i > 0 ? " " : "") << pixelNumber(frame.path[i].x) << ','
         << pixelNumber(frame.path[i].y);
  }
  out_ << "\"/>\n<g font-family=\"sans-serif\" font-size=\"12\" fill=\"#000000\">\n";
  for (const PickMark& pick : frame.picks) {
    // A leader is drawn only when it has exactly two points.
    if (pick.leader.size() == 2) {
      out_ << "<line class=\"leader\" x1=\"" << pixelNumber(pick.leader[0].x) << "\" y1=\""
           << pixelNumber(pick.leader[0].y) << "\" x2=\"" << pixelNumber(pick.leader[1].x)
           << "\" y2=\"" << pixelNumber(pick.leader[1].y)
           << "\" stroke=\"#404040\" stroke-width=\"0.75\"/>\n";
    }
  }
  // The circles carry their words too, for a label that found no place.
  for (const PickMark& pick : frame.picks) {
    out_ << "<circle class=\"pick\" cx=\"" << pixelNumber(pick.at.x) << "\" cy=\""
         << pixelNumber(pick.at.y) << "\" r=\"4\" fill=\"#ffffff\" stroke=\"#000000\"><title>"
         << xmlText(pick.words) << "</title></circle>\n";
  }
  // White 3-pixel strokes painted under the fill set the labels off from what lies behind them.
  out_ << "<g class=\"labels\" stroke=\"#ffffff\" stroke-width=\"3\" paint-order=\"stroke\""
          " stroke-linejoin=\"round\">\n";
  for (const PickMark& pick : frame.picks) writeSectionText(out_, pick.label, "pick-label");
  out_ << "</g>\n</g>\n";
  // The overlay writes inside the well's shifted group, so it shares the section's coordinates.
  if (overlay) overlay(out_);
  out_ << "</g>\n";
}

void WellSvgWriter::close() { out_ << "</svg>\n"; }

}  // namespace borehole
