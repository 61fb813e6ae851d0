// A section's line as a user writes it: "X1,Y1:X2,Y2[:X3,Y3...]".
#pragma once

#include <string>
#include <vector>

#include "core/lattice.h"

namespace borehole {

// The points of text, joined by ':', each as a location is written (X,Y,
// both by the number rule and finite). Refuses, as InputError("", 0, ...)
// for the caller to name the input: an empty point, a point that is not
// X,Y, and fewer than two points.
std::vector<Location> parseAlong(const std::string& text);

}  // namespace borehole
