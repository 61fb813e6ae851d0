// The cross-section as an SVG picture, drawn from its frame.
#pragma once

#include <ostream>

#include "frame/section_frame.h"

namespace borehole {

// An SVG 1.1 document of frame.width x frame.height pixels: a white
// background; each band as one filled path (class "band", in the slice's
// colour by colourByte, no outline), in the frame's order; each stretch of
// the last surface as a polyline 2 pixels wide in its slice's colour (class
// "surface"); at each vertex a thin grey line across the plot (class
// "vertex") and its coordinates; the plot's frame with ticks outward and
// their numbers; the legend's swatches (class "swatch") and names; the
// title, the captions and the vertical exaggeration. Text is black, 12
// pixels high, escaped by xmlText; the title is also the document's title.
void writeSectionSvg(std::ostream& out, const SectionFrame& frame);

// What writeSectionSvg draws inside its document, from the background on,
// for a picture that holds several sections.
void writeSectionContent(std::ostream& out, const SectionFrame& frame);

// A text of a section's picture, of class cls, as the section writes its own.
void writeSectionText(std::ostream& out, const SectionText& text, const char* cls);

}  // namespace borehole
