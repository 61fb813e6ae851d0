// A deviated well's picture as data: the section of the stack along the
// well's horizontal trace, the path drawn in it, and each pick marked, in
// pixels of the picture as the section frame has them.
#pragma once

#include <string>
#include <vector>

#include "frame/section_frame.h"
#include "model/column.h"
#include "model/well_record.h"
#include "sites/well_path.h"

namespace borehole {

// A pick on the picture: where it lies and its words (the slice's name and
// the MD).
struct PickMark {
  Point at;
  SectionText label;
};

struct WellSectionFrame {
  SectionFrame section;
  std::vector<Point> path;  // the well from its top to its bottom
  std::vector<PickMark> picks;
};

// The section's line for well: its stations' map positions; for a well
// that never leaves its head, 100 map units each side of it, west to east.
Polyline wellLine(const WellPath& well);

// The samples of well's picture: count along wellLine, and each station
// too while the stations are fewer than count (samplesByCount); else
// count evenly spaced (evenSamples), so that a well of a station a metre
// costs a picture no more than its pixels.
std::vector<SectionSample> wellSamples(const WellPath& well, long long count = 200);

// The picture of well, width x height pixels: the section of the project's
// slices at samples (wellSamples) as layoutSection lays it out from the
// columns of borehole (which must hold their nodes), its title naming the
// well, without the marks of the line's vertices (the stations); the path
// at its stations (and, along arcs, eight points between each two), but
// for a point within a quarter pixel of the one before it in both
// directions, each point at its length along the line and at its value in
// the grids' sense (elevation, or TVDSS for depths); and a mark at every
// pick of records (ok) with "NAME MD" beside it. Points beyond the value
// axis stay where they fall: a picture clips them to its plot.
// Where the points of well's path fall in its picture (section, as
// layoutWellSection lays it out for well): each station at its vertex of
// wellLine, a point between two at its distance from the upper one (a well
// that never leaves its head at the line's middle), at its value in the
// grids' sense (elevation, or TVDSS for depths). Keeps a reference to both.
class WellPlacement {
public:
  WellPlacement(const SectionFrame& section, const WellPath& well, ValueSense sense);
  // The point at md on segment i of the path, md clamped to it.
  Point at(std::size_t segment, double md) const;
  // The height in the picture of a TVDSS.
  double tvdssY(double tvdss) const;

private:
  const SectionFrame& section_;
  const WellPath& well_;
  ValueSense sense_;
  bool vertical_;
  std::vector<double> alongAt_;  // each station's distance along the line
};

WellSectionFrame layoutWellSection(const Project& project, const WellPath& well,
                                   const std::vector<WellRecord>& records,
                                   const Borehole& borehole,
                                   const std::vector<SectionSample>& samples, int width,
                                   int height, ValueSense sense);

}  // namespace borehole
