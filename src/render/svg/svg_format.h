// The column as an SVG picture: one panel per location, side by side, each
// the window's picture at a given size, drawn from the same frame.
#pragma once

#include <cstddef>
#include <ostream>
#include <string_view>
#include <vector>

#include "core/value_sense.h"
#include "frame/frame.h"
#include "model/column.h"
#include "project/project.h"

namespace borehole {

// A drawing coordinate (x, y in -1...1, y up) as a pixel of a panel of
// width x height: ((x + 1) / 2 * width, (1 - y) / 2 * height).
double panelX(float x, int width);
double panelY(float y, int height);

// An SVG 1.1 document of one panel per location, in the order given, each
// width x height pixels (both at least 1): a black background, the frame's
// bands as rectangles, its labels as white monospace text 15 pixels high on
// their baselines, clipped to the panel. A label whose starting point lies
// outside the panel is left out, as the window leaves it out. A location
// outside the grid gets the background alone. A column the frame cannot
// draw (a value that is not a number) is refused as layoutFrame refuses
// it, as InputError. The column runs down the panel from slice 0 in either
// sense (layoutFrame).
void writeSvg(std::ostream& out, const Project& project,
              const std::vector<LocationColumn>& columns, int width, int height,
              ValueSense sense = ValueSense::elevation);

// writeSvg a panel at a time, for output that streams: the document's
// opening for count panels, the panel of the index-th location (title, when
// not empty, goes before its X and Y in the panel's title), the closing.
void writeSvgBegin(std::ostream& out, std::size_t count, int width, int height);
void writeSvgPanel(std::ostream& out, const Project& project, const LocationColumn& column,
                   std::size_t index, int width, int height, std::string_view title,
                   ValueSense sense = ValueSense::elevation);
void writeSvgEnd(std::ostream& out);

}  // namespace borehole
