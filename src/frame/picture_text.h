// Points and texts of the section pictures, in pixels of the picture (x
// from its left edge, y down from its top edge).
#pragma once

#include <string>

namespace borehole {

struct Point {
  double x, y;
};

// Where a text stands relative to its x: its start, its middle or its end.
enum class Anchor { start, middle, end };

// Text on its baseline at (x, y); turned a quarter left about (x, y) when
// upright (a vertical axis's caption, read from the bottom up).
struct SectionText {
  double x, y;
  std::string text;
  Anchor anchor;
  bool upright = false;
};

}  // namespace borehole
