// The spread of an ensemble as an SVG picture: along a section's line, or
// along each well's trace, every surface's P10-P90 band shaded in its
// slice's colour and its P50 drawn as a line.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/value_sense.h"
#include "project/project.h"

namespace borehole {

// A surface's spread at one sample: p10, p50, p90 of its value.
using BandSample = std::array<double, 3>;

// One panel of the picture.
struct BandPanel {
  std::string title;
  std::vector<double> distance;  // each sample's length along the line, ascending
  // bands[k][i]: slice k's spread at sample i; none where no realisation
  // gives a value there (a gap in its band and line).
  std::vector<std::vector<std::optional<BandSample>>> bands;
  // A well's path: each point's length along the line and its value in the
  // grids' sense (elevation, or TVDSS for depths); empty for a section.
  std::vector<std::pair<double, double>> path;
};

// An SVG 1.1 document of the panels one under the other, each width x
// height pixels (>= 1): a white background; the plot's frame, its axes'
// ticks and their numbers (distance along the bottom, value at the left,
// drawn downward for depths); for each slice in project order each
// stretch of samples with a spread as one filled path between its p10 and
// p90 (class "band", the slice's colour, 35% opaque) and a polyline of its
// p50 (class "p50", 1.5 pixels, the slice's colour); a well's path as a
// black polyline (class "path"); a legend of the slices' names; the
// panel's title and "P10-P90 of N realisations".
void writeBandSvg(std::ostream& out, const Project& project, const std::vector<BandPanel>& panels,
                  int width, int height, ValueSense sense, std::size_t realisations);

}  // namespace borehole
