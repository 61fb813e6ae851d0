// The cross-section picture as data: the slices' bands along the line, the
// last surface, the vertices, the axes, the legend and the title, in pixels
// of the picture (x from its left edge, y down from its top edge). Any
// picture of the section draws exactly this.
#pragma once

#include <string>
#include <vector>

#include "core/value_sense.h"
#include "frame/frame.h"
#include "frame/label_layout.h"
#include "frame/picture_text.h"
#include "model/section/section.h"
#include "model/column/slice_reading.h"
#include "project/project.h"

namespace borehole {

// One unbroken stretch of slice k's band: a closed outline that runs along
// slice k's surface from the stretch's first sample to its last, then back
// along slice k+1's. Where the surfaces cross, the outline crosses itself.
struct SectionBand {
  int slice;
  Colour colour;  // slice k's, as intensities (not clamped)
  std::vector<Point> outline;
};

// One unbroken stretch of the last slice's surface, from left to right.
struct SectionLine {
  int slice;
  Colour colour;
  std::vector<Point> points;
};

// A tick on an axis: its position along the axis (x for distance, y for
// value) and its number.
struct Tick {
  double position;
  SectionText label;
};

// A thin vertical line from the plot's top to its bottom at a vertex, and
// the vertex's map coordinates above the plot; or the same where the line
// passes a well, and the well's name.
struct VertexMark {
  double x;
  SectionText label;
};

// A legend entry: a colour swatch and the slice's name beside it.
struct LegendEntry {
  Colour colour;
  double x, y, size;  // the swatch's top-left corner and side
  SectionText label;
};

struct PlotArea {
  double left, top, right, bottom;
};

struct SectionFrame {
  int width = 0, height = 0;
  PlotArea plot{};
  double length = 0;                   // the line's length, shown across the plot
  ValueSense sense = ValueSense::elevation;
  double valueLow = 0, valueHigh = 0;  // the value axis: low at the plot's
                                       // bottom for elevations, at its top
                                       // for depths
  std::vector<SectionBand> bands;      // slice by slice in project order, each
                                       // slice's stretches from left to right
  std::vector<SectionLine> lastSurface;
  std::vector<VertexMark> vertices;  // every vertex, ends included
  std::vector<VertexMark> wells;     // each well the line passes (markWells)
  std::vector<Tick> distanceTicks, valueTicks;
  std::vector<LegendEntry> legend;  // every slice in project order
  SectionText title{};              // the project and the line's ends
  SectionText exaggeration{};       // "vertical exaggeration R:1"
  SectionText distanceCaption{}, valueCaption{};  // the value caption upright
  // What the texts placed so far take, and the plot's frame: where a label
  // added later may not go.
  LabelLayout labels;
};

// The words of a section's picture: the unit its lengths and values are in
// ("m", "ft", or none), printed beside the axes' captions only; and the
// decimals of the map coordinates in its labels (coordinateDecimals).
struct SectionWords {
  std::string units;
  int coordinateDecimals = 2;
  bool vertices = true;  // the vertices marked (a well's stations are not)
};

// The section of the project's slices along line, width x height pixels
// (both at least 1). samples are sorted by distance; readings[i] holds the
// n readings of samples[i] (readingsOf). A stretch is a run of consecutive
// samples where every surface it needs has a value (slice k and k+1 for
// band k, the last slice for the line); a blanked or outside sample ends
// it, and a stretch of a single sample draws nothing. The value axis spans
// the values drawn with 5% of their range as margin on each side (5% of
// the value itself, or 1 when it is 0, for a single value or a range a few
// rounding steps wide; 0...1 when nothing is drawn): fitValueAxis. Distance
// runs from 0 at the plot's left to the length at its right. Ticks fall on
// multiples of 1, 2 or 5 times a power of ten (ticksOver), a bounded number
// for any values. The value axis grows up for elevations and down for
// depths (sense), so that slice 0 lies at the top of the picture in either.
// The value axis is captioned "elevation" or "depth (TVDSS)", the distance
// axis "distance along the line", each with the unit of words when it
// names one; the plot's left margin grows where the value ticks' numbers
// and the caption need more room. Each vertex's coordinates stand above
// it, moved up or down (into the plot) where they would overlap another
// text, the legend or the plot's frame (LabelLayout), and left out where
// no place is free.
SectionFrame layoutSection(const Project& project, const Polyline& line,
                           const std::vector<SectionSample>& samples,
                           const std::vector<std::vector<SliceReading>>& readings, int width = 1000,
                           int height = 500, ValueSense sense = ValueSense::elevation,
                           const SectionWords& words = {});

// A well the line of a section passes: its name and the length along the
// line where it comes nearest.
struct PassingWell {
  std::string name;
  double distance;
};

// Marks each of wells on frame as a vertex is marked, its name above the
// plot placed as the vertices' coordinates are; a well beyond the line's
// length is left out.
void markWells(SectionFrame& frame, const std::vector<PassingWell>& wells);

// Where a frame draws a length along its line (x) and a value (y), in the
// picture's pixels: the plot's left edge at 0, its top at the axis's high
// end for elevations and its low end for depths. Not held to the plot.
double distanceX(const SectionFrame& frame, double distance);
double valueY(const SectionFrame& frame, double value);

// The vertical exaggeration of a frame: pixels per value unit over pixels
// per map unit along the line.
double verticalExaggeration(const SectionFrame& frame);

}  // namespace borehole
