// What the column's and the section's SVG documents share: the document's
// opening, colours as both write them, and text as XML holds it.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "frame/frame.h"

namespace borehole {

// The XML prologue and the opening tag of an SVG 1.1 document of width x
// height pixels, its view box the same.
void writeSvgOpening(std::ostream& out, std::size_t width, std::size_t height);

// A colour intensity as the window shows it in 8 bits: clamped to 0...1,
// scaled to 0...255 and rounded (255/256 gives 254).
int colourByte(float intensity);

// A colour as SVG writes it, "#rrggbb", each component by colourByte.
std::string hexColour(const Colour& colour);

// Text as XML character data: & < > " ' escaped; bytes that are not valid
// UTF-8, and control characters XML cannot hold, become U+FFFD.
std::string xmlText(const std::string& text);

}  // namespace borehole
