#include "grid/irap/irap_header.h"

#include <cmath>

#include "core/text_format.h"

namespace borehole {

std::string irapRotationRefusal(double rotation) {
  if (rotation == 0) return "";
  return "the grid is rotated by " + messageNumber(rotation) +
         " degrees (ROT): rotated grids are not read";
}

std::string irapSpacingRefusal(const IrapAxis& axis) {
  if (axis.count < 2 || axis.inc > 0) return "";
  return std::string(axis.incName) + " is " + messageNumber(axis.inc) + ": the spacing of " +
         axis.what + " must be positive";
}

// A header whose extent and spacing disagree gives no one grid.
std::string irapExtentRefusal(const IrapAxis& axis) {
  if (axis.count < 2) return "";
  const double reached = axis.first + axis.inc * (axis.count - 1);
  if (std::fabs(reached - axis.last) <= axis.inc / 1000) return "";
  return std::string(axis.lastName) + " " + messageNumber(axis.last) + " does not fit " +
         axis.firstName + " " + messageNumber(axis.first) + " + " + axis.incName + " " +
         messageNumber(axis.inc) + " x (" + std::to_string(axis.count) +
         " - 1) = " + messageNumber(reached);
}

}  // namespace borehole
