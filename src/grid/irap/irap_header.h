// The header rules both IRAP readers (classic ASCII and binary) apply alike:
// no rotation, and spacings that are positive and lead from an axis's first
// node to its last. Each returns the refusal's message, or "" when the rule
// holds, so that each reader throws it where its format places the field.
#pragma once

#include <cstdint>
#include <string>

namespace borehole {

// One axis as an IRAP header gives it, with the names its fields go by.
struct IrapAxis {
  const char* incName;    // "XINC"
  const char* firstName;  // "XMIN" (ASCII) or "XORI" (binary)
  const char* lastName;   // "XMAX"
  double inc = 0, first = 0, last = 0;
  int32_t count = 0;
  const char* what;  // "columns" or "rows"
};

// "" for a rotation of 0, else the refusal (rotated grids are not read).
std::string irapRotationRefusal(double rotation);
// "" when the axis has fewer than 2 nodes or its spacing is above 0.
std::string irapSpacingRefusal(const IrapAxis& axis);
// "" when the axis has fewer than 2 nodes or its last node lies at first +
// inc * (count - 1) to a thousandth of inc.
std::string irapExtentRefusal(const IrapAxis& axis);

}  // namespace borehole
