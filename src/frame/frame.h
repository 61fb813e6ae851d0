// One frame of the borehole picture as data: the coloured bands and the
// labels, in drawing coordinates (x and y from -1 to 1, y up). The window
// and any other picture of the column draw exactly this.
#pragma once

#include <string>
#include <vector>

#include "core/lattice.h"
#include "core/value_sense.h"
#include "model/column/column.h"
#include "project/project.h"

namespace borehole {

struct Colour {
  float red, green, blue;  // intensities: the written component / 256
};

// Band k lies between slice k's and slice k+1's values and carries slice
// k's colour. top is slice k's boundary, bottom slice k+1's; bottom lies
// above top where slice k+1 lies above slice k (the surfaces cross).
struct Band {
  Colour colour;
  float left, right, top, bottom;
};

// Text that starts at (x, y), on its baseline.
struct Label {
  float x, y;
  std::string text;
};

struct Frame {
  std::vector<Band> bands;               // n - 1 bands, top down
  std::vector<Label> valueLabels;        // n labels, left of the column
  std::vector<Label> thicknessLabels;    // n - 1 labels, right of the column
};

// What a blank slice's label reads in place of its value.
constexpr const char* kBlankText = "blank";

// Layout constants of the picture.
constexpr float kColumnLeft = -0.3f;
constexpr float kColumnRight = 0.0f;
constexpr double kColumnTop = 0.9;
constexpr float kValueLabelX = -0.9f;
constexpr float kThicknessLabelX = 0.1f;

// The frame of n slices with values zValue (project order) at vertical
// scale s, the values running as sense says. Positions go by each value's
// height h: z for elevations, -z for depths, so that the column runs down
// from slice 0 in either sense. Band boundaries start at 0.9 and move by
// (h(k+1) - h(k)) / s; each step is computed in double precision and the
// position kept in single precision, so the bands and the value labels
// share bit-identical boundaries. Where the last position or the next one lies more than 1024
// off the panel's middle, the next is placed directly at 0.9 + (h(k) -
// h(0)) / s instead, so that a column that leaves the panel far behind
// comes back where it should; thickness labels likewise. Value labels read
// "%4.2f" of z(k), the value as the grid holds it. Thickness labels sit at
// band middles and read "%4.2f" of h(k) - h(k+1) (z(k) - z(k+1) for
// elevations, z(k+1) - z(k) for depths: positive unless the surfaces
// cross), then ", " and slice k's name. Every position beyond the panel is
// held at -2 or 2, a little beyond it: the picture shows the same, and
// every coordinate is finite. Each of zValue, red, green, blue and names
// holds n entries. Refuses, as InputError("", 0, ...), a scale that is 0 or
// not finite.
//
// A value that is not a finite number is a blank slice (the caller gives
// NaN for whatever number a grid's format writes for a blank), drawn as a
// gap:
// - no band to it or from it; its value label and the thickness label of
//   each band it would end read kBlankText ("blank, NAME" for the latter);
// - the slices with values are placed as above, walking from the first of
//   them; blank slices above it push it down by 0.05 each (a line of
//   text in the window), so that each label has its own line;
// - a blank slice between two with values stands evenly between the two,
//   one below the last a further 0.05 down each;
// - a gap's thickness label stands halfway between its two ends.
Frame layoutFrame(int n, const std::vector<double>& zValue, double s,
                  const std::vector<float>& red, const std::vector<float>& green,
                  const std::vector<float>& blue,
                  const std::vector<std::string>& names,
                  ValueSense sense = ValueSense::elevation);

// The same from a project and the values at one location, at. A value that
// is not a finite number (a blank that a binary grid or a raster writes as
// NaN) is refused as InputError naming the location, the slice and its grid.
Frame layoutFrame(const Project& project, Location at, const std::vector<double>& zValue,
                  ValueSense sense = ValueSense::elevation);

// The same from a project, a blank slice (NaN or any value that is not
// finite) drawn as a gap, as the window draws it. Refuses, as the first,
// a vertical scale it cannot draw.
Frame layoutFrame(const Project& project, const std::vector<double>& zValue,
                  ValueSense sense = ValueSense::elevation);

// The values a frame draws of column: each slice's value as its grid holds
// it, but NaN where the slice is blank at the location (SliceAt::blank, as
// readingsOf reads it), whatever number the grid's format writes for a
// blank.
std::vector<double> drawnValues(const LocationColumn& column);

}  // namespace borehole
