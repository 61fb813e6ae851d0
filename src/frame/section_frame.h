// The cross-section picture as data: the slices' bands along the line, the
// last surface, the vertices, the axes, the legend and the title, in pixels
// of the picture (x from its left edge, y down from its top edge). Any
// picture of the section draws exactly this.
#pragma once

#include <string>
#include <vector>

#include "core/value_sense.h"
#include "frame/frame.h"
#include "model/section.h"
#include "model/slice_reading.h"
#include "project/project.h"

namespace borehole {

struct Point {
  double x, y;
};

// Where a text stands relative to its x: its start, its middle or its end.
enum class Anchor { start, middle, end };

// Text on its baseline at (x, y).
struct SectionText {
  double x, y;
  std::string text;
  Anchor anchor;
};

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
// the vertex's map coordinates above the plot.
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
  std::vector<Tick> distanceTicks, valueTicks;
  std::vector<LegendEntry> legend;  // every slice in project order
  SectionText title{};              // the project and the line's ends
  SectionText exaggeration{};       // "vertical exaggeration R:1"
  SectionText distanceCaption{}, valueCaption{};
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
SectionFrame layoutSection(const Project& project, const Polyline& line,
                           const std::vector<SectionSample>& samples,
                           const std::vector<std::vector<SliceReading>>& readings, int width = 1000,
                           int height = 500, ValueSense sense = ValueSense::elevation);

// Where a frame draws a length along its line (x) and a value (y), in the
// picture's pixels: the plot's left edge at 0, its top at the axis's high
// end for elevations and its low end for depths. Not held to the plot.
double distanceX(const SectionFrame& frame, double distance);
double valueY(const SectionFrame& frame, double value);

// The vertical exaggeration of a frame: pixels per value unit over pixels
// per map unit along the line.
double verticalExaggeration(const SectionFrame& frame);

}  // namespace borehole
