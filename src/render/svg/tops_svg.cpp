/*
 * Writes observed-top marks as one red group: each mark's tick as a line from m.from to m.to, then
 * its label through writeSectionText.
 */
#include "render/svg/tops_svg.h"

#include "core/text_format.h"
#include "render/svg/section_svg.h"

namespace borehole {

void writeTopMarks(std::ostream& out, const std::vector<TopMark>& marks) {
  // No empty group is written when there are no marks.
  if (marks.empty()) return;
  out << "<g class=\"tops\" font-family=\"sans-serif\" font-size=\"12\" fill=\"#c00000\">\n";
  for (const TopMark& m : marks) {
    out << "<line class=\"top\" x1=\"" << pixelNumber(m.from.x) << "\" y1=\""
        << pixelNumber(m.from.y) << "\" x2=\"" << pixelNumber(m.to.x) << "\" y2=\""
        << pixelNumber(m.to.y) << "\" stroke=\"#c00000\" stroke-width=\"2\"/>\n";
    writeSectionText(out, m.label, "top-label");
  }
  out << "</g>\n";
}

}  // namespace borehole
