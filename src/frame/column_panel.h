// A panel of the column's SVG as data: the window's picture of one
// location in pixels of the panel, blanks left as gaps, hung from a datum
// that panels side by side may share.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/value_sense.h"
#include "frame/frame.h"
#include "model/column/slice_reading.h"
#include "project/project.h"

namespace borehole {

// A text of the panel on its baseline at (x, y), from its start; full is
// the whole text where text had to be cut to the panel's width, else empty.
struct PanelText {
  double x, y;
  std::string text;
  std::string full;
};

// Band k, between slices k and k+1, as a rectangle: top <= bottom.
struct PanelBand {
  Colour colour;
  double left, top, right, bottom;
};

struct ColumnPanel {
  PanelText heading;  // the location's name, or its X, Y
  std::vector<PanelBand> bands;
  std::vector<PanelText> valueLabels, thicknessLabels;
};

// The height a panel hangs from: slice k's value for elevations, its
// negative for depths, for the first slice that has a value; none when
// none has.
std::optional<double> panelTop(const std::vector<SliceReading>& readings, ValueSense sense);

// Monospace 15 pixels high, as the panels write their text: a character's
// advance in pixels, a little over the font's.
constexpr double kPanelCharWidth = 9.1;

// The panel of one location, width x height pixels (both at least 1), at
// vertical scale s (the project's, or one that panels share): the height top (panelTop; the highest of
// all panels' for panels on one datum) stands at the window's 0.9, and
// slice k's boundary at 0.9 + (height(k) - top) / s, drawn as the window
// draws (x, y) at ((x + 1) / 2 * width, (1 - y) / 2 * height) and held 2
// beyond the panel's edges. A band is drawn where both its slices have a
// value, its thickness label at its middle ("%4.2f" and ", NAME"); a blank
// slice's value label reads "blank", midway between the boundaries drawn
// above and below it (a label's height from the one, when only one is),
// and no band runs to or from it. Every text is cut where the panel's
// width ends, its whole text kept in full. heading is written at the top
// left. A label whose start lies beyond the panel is left out. Refuses, as
// InputError("", 0, ...), a scale that is 0 or not finite.
ColumnPanel layoutPanel(const Project& project, const std::vector<SliceReading>& readings,
                        ValueSense sense, double top, double s, int width, int height,
                        const std::string& heading);

}  // namespace borehole
