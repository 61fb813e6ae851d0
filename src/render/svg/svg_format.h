// The column as an SVG picture: one panel per location, side by side, each
// the window's picture at a given size, drawn from the same frame.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "core/value_sense.h"
#include "frame/frame.h"
#include "model/column/column.h"
#include "project/project.h"

namespace borehole {

// A drawing coordinate (x, y in -1...1, y up) as a pixel of a panel of
// width x height: ((x + 1) / 2 * width, (1 - y) / 2 * height).
double panelX(float x, int width);
double panelY(float y, int height);

// How the panels of one picture hang: all from one datum at one scale
// (sharedHang), or each from its own first value at the project's scale;
// and the decimals of the X and Y a panel without a name is headed by.
struct PanelHang {
  double top, scale;
};
struct PanelLayout {
  std::optional<PanelHang> shared;
  int coordinateDecimals = 2;
};

// The datum and scale of panels on one scale: the highest panelTop of
// columns (those outside a grid left out), at the project's vertical scale
// or, where the values of all columns span more than the 1.8 drawing units
// from 0.9 to -0.9, at the coarser scale that fits them there (the sign
// kept); none when no column has a value.
std::optional<PanelHang> sharedHang(const Project& project,
                                    const std::vector<LocationColumn>& columns, ValueSense sense);

// An SVG 1.1 document of one panel per location, in the order given, each
// width x height pixels (both at least 1): a black background, the panel's
// bands as rectangles (layoutPanel), its labels as white monospace text 15
// pixels high on their baselines, its heading (the location's name, else
// "X, Y" to layout's decimals), clipped to the panel; a text cut to the
// panel's width carries its whole in a title. A location outside the grid
// gets the background and its heading alone. The column runs down the
// panel from slice 0 in either sense. Every panel hangs from the shared datum of
// columns (sharedHang).
void writeSvg(std::ostream& out, const Project& project,
              const std::vector<LocationColumn>& columns, int width, int height,
              ValueSense sense = ValueSense::elevation);

// writeSvg a panel at a time, for output that streams: the document's
// opening for count panels, the panel of the index-th location (title, when
// not empty, goes before its X and Y in the panel's title, and heads it),
// the closing.
void writeSvgBegin(std::ostream& out, std::size_t count, int width, int height);
void writeSvgPanel(std::ostream& out, const Project& project, const LocationColumn& column,
                   std::size_t index, int width, int height, std::string_view title,
                   ValueSense sense = ValueSense::elevation, const PanelLayout& layout = {});
void writeSvgEnd(std::ostream& out);

}  // namespace borehole
