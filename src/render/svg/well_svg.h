// Deviated wells as one SVG picture: each well's section stacked under the
// one before, its path drawn in it and its picks marked.
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>

#include "frame/well_section.h"

namespace borehole {

// Writes the picture of count wells, each frame.width x frame.height pixels
// (all the same size): open once, add each well's frame in order, close
// once. Each well is the section's picture (writeSectionContent) moved
// down by the heights before it; then the path as a black polyline 2 pixels
// wide (class "well"), clipped to the plot; and at each pick a circle
// (class "pick") and its words (class "pick-label").
class WellSvgWriter {
public:
  WellSvgWriter(std::ostream& out, std::size_t count, int width, int height);
  // overlay, when given, writes more of the well's picture over its marks.
  void add(const WellSectionFrame& frame,
           const std::function<void(std::ostream&)>& overlay = nullptr);
  void close();

private:
  std::ostream& out_;
  int height_;
  std::size_t done_ = 0;
};

}  // namespace borehole
