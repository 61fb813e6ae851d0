// Observed tops on a well's picture as data: a tick across the path where
// the well found each top, and beside it the model's difference (dz), in
// pixels of the picture.
#pragma once

#include <vector>

#include "frame/well_section.h"
#include "model/ties/tops_residuals.h"

namespace borehole {

// A tick from one end to the other, and its words.
struct TopMark {
  Point from, to;
  SectionText label;
};

// The marks of well's residuals on its picture (section, laid out for well
// by layoutWellSection): each top at its observed MD on the path, or, for
// a top given by TVDSS alone, at its TVDSS beside the model's pick; a tick
// 12 pixels wide across it, and to its left "dz +1.25" (model minus
// observed, "%4.2f" with its sign), or where the model has no pick the
// slice's name and the status ("Base below"). A top of TVDSS alone that
// the model does not pick has no place on the path, and no mark. The path
// lies where the picture's frame says (WellSectionFrame::firstAlong and
// verticalAlong, as WellPlacement takes them).
std::vector<TopMark> layoutTopMarks(const SectionFrame& section, const WellPath& well,
                                    const std::vector<TopResidual>& residuals,
                                    const Project& project, ValueSense sense,
                                    double firstAlong = 0, double verticalAlong = 100);

}  // namespace borehole
