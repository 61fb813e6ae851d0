/*
 * Turns each top residual into a tick across the well's path and a label to its left, placing both
 * through WellPlacement on the given section frame.
 */
#include "frame/top_marks.h"

#include "core/text_format.h"

namespace borehole {
namespace {

constexpr double kTickHalf = 6;  // pixels each side of the path

// Only a positive dz gains a "+" here; zero and negative values get no sign added.
std::string dzText(double dz) { return std::string("dz ") + (dz > 0 ? "+" : "") + formatLabelNumber(dz); }

}  // namespace

std::vector<TopMark> layoutTopMarks(const SectionFrame& section, const WellPath& well,
                                    const std::vector<TopResidual>& residuals,
                                    const Project& project, ValueSense sense,
                                    double firstAlong, double verticalAlong) {
  const WellPlacement placement(section, well, sense, firstAlong, verticalAlong);
  std::vector<TopMark> marks;
  for (const TopResidual& r : residuals) {
    Point at{};
    // An observed MD fixes both x and y on the path; otherwise the model's MD gives x, and the
    // observed TVDSS gives y.
    if (r.observedMd) {
      at = placement.at(well.segmentAt(*r.observedMd), *r.observedMd);
    } else if (r.modelMd) {
      at = placement.at(well.segmentAt(*r.modelMd), *r.modelMd);
      at.y = placement.tvdssY(*r.observedTvdss);
    } else {
      // With neither MD, the top has no place along the path.
      continue;
    }
    const std::string words = r.dz ? dzText(*r.dz)
                                   : project.slice(r.slice).name + " " + wellStatusName(r.status);
    // The label ends 3 pixels left of the tick's left end, 4 pixels lower.
    marks.push_back({{at.x - kTickHalf, at.y},
                     {at.x + kTickHalf, at.y},
                     {at.x - kTickHalf - 3, at.y + 4, words, Anchor::end}});
  }
  return marks;
}

}  // namespace borehole
