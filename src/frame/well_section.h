// A deviated well's picture as data: the section of the stack along the
// well's horizontal trace, the path drawn in it, and each pick marked, in
// pixels of the picture as the section frame has them.
#pragma once

#include <string>
#include <vector>

#include "frame/section_frame.h"
#include "model/column/column.h"
#include "model/wells/well_record.h"
#include "sites/well_path.h"

namespace borehole {

// A pick on the picture: where it lies, its words ("NAME MD 2383.7") and
// where they stand; the label's text is empty where no place was free, and
// a leader runs from the pick to its label where the label had to move.
struct PickMark {
  Point at;
  std::string words;
  SectionText label;
  std::vector<Point> leader;  // none, or from the pick to the label's box
};

struct WellSectionFrame {
  SectionFrame section;
  std::vector<Point> path;  // the well from its top to its bottom
  std::vector<PickMark> picks;
  // Where the path's first station, and a vertical well, stand along the
  // line (WellPlacement).
  double firstAlong = 0, verticalAlong = 100;
};

// How far a well's section runs beyond each end of its trace: 5% of the
// trace's length, at least two node spacings (spacing >= 0).
double wellMargin(double length, double spacing);

// The larger of a lattice's two node spacings (nodeSpacing): what a
// section's margins and its wells' marks go by, on slice 0's grid.
double sectionSpacing(const GridLattice& lattice);

// The section's line for well: its stations' map positions, run on beyond
// the first and the last by wellMargin along the trace's first and last
// legs; for a well that never leaves its head, 100 map units each side of
// it (at least two node spacings), west to east.
Polyline wellLine(const WellPath& well, double spacing = 0);

// The samples of well's picture: count along wellLine, and each station
// too while the stations are fewer than count (samplesByCount); else
// count evenly spaced (evenSamples), so that a well of a station a metre
// costs a picture no more than its pixels.
std::vector<SectionSample> wellSamples(const WellPath& well, long long count = 200,
                                       double spacing = 0);

// Where the points of well's path fall in its picture (section, as
// layoutWellSection lays it out for well): the first station at firstAlong
// along the line, each other at its vertex of wellLine, a point between two
// at its distance from the upper one (a well that never leaves its head at
// verticalAlong, the line's middle), at its value in the grids' sense
// (elevation, or TVDSS for depths). Keeps a reference to both.
class WellPlacement {
public:
  WellPlacement(const SectionFrame& section, const WellPath& well, ValueSense sense,
                double firstAlong = 0, double verticalAlong = 100);
  // The point at md on segment i of the path, md clamped to it.
  Point at(std::size_t segment, double md) const;
  // The height in the picture of a TVDSS.
  double tvdssY(double tvdss) const;

private:
  const SectionFrame& section_;
  const WellPath& well_;
  ValueSense sense_;
  bool vertical_;
  double verticalAlong_;
  std::vector<double> alongAt_;  // each station's distance along the line
};

// The picture of well, width x height pixels: the section of the project's
// slices at samples (wellSamples) as layoutSection lays it out from the
// columns of borehole (which must hold their nodes), its title naming the
// well, without the marks of the line's vertices (the stations); the path
// at its stations (and, along arcs, eight points between each two), but
// for a point within a quarter pixel of the one before it in both
// directions, each point at its length along the line and at its value in
// the grids' sense (elevation, or TVDSS for depths); and a mark at every
// pick of records (ok) with "NAME MD 2383.7" beside it (the MD to at most
// two decimals), inside the plot, moved up or down, to the pick's other
// side or to a leader where it would overlap another text, a pick or the
// plot's frame (LabelLayout). The line is wellLine's at sectionSpacing of
// borehole's slice 0, as samples must be; the distance axis reads "distance along
// the well's trace". Points beyond the value axis stay where they fall: a
// picture clips them to its plot.

WellSectionFrame layoutWellSection(const Project& project, const WellPath& well,
                                   const std::vector<WellRecord>& records,
                                   const Borehole& borehole,
                                   const std::vector<SectionSample>& samples, int width,
                                   int height, ValueSense sense, const SectionWords& words = {});

// The wells whose traces (their stations joined by straight lines) come
// within `within` map units of line, in the order given: each with the
// length along line where it comes nearest (the first such, where it
// crosses the line more than once). A well of one position counts as that
// point.
std::vector<PassingWell> wellsPassed(const Polyline& line, const std::vector<WellPath>& wells,
                                     double within);

}  // namespace borehole
