/*
 * Applies the IRAP header rules on the values the two readers hand over; every refusal is returned
 * as text, so nothing here throws and each reader adds its own path and line.
 */
#include "grid/irap/irap_header.h"

#include <cmath>

#include "core/text_format.h"

namespace borehole {

bool irapKeepsMapAxes(double rotation, double yinc, int32_t nrows) {
  // fmod keeps the sign, so -360 gives -0, which still compares equal to 0; a single row keeps the
  // map's axes whatever YINC's sign.
  return std::fmod(rotation, 360.0) == 0 && !(nrows > 1 && yinc < 0);
}

GridLattice irapRotatedLattice(int32_t ncols, int32_t nrows, double xori, double yori,
                               double xinc, double yinc, double rotation) {
  GridLattice lattice;
  lattice.ncols = ncols;
  lattice.nrows = nrows;
  lattice.xMax = xinc * (ncols - 1);
  // Extents are lengths from the first node at (0, 0), never negative: YINC -25 over 4 rows gives
  // 75, the direction going to rotatedAxes as its flag.
  lattice.yMax = std::fabs(yinc) * (nrows - 1);
  lattice.axes = rotatedAxes(xori, yori, rotation, nrows > 1 && yinc < 0);
  return lattice;
}

std::string irapSpacingRefusal(const IrapAxis& axis, bool eitherSign) {
  if (axis.count < 2) return "";
  if (eitherSign) {
    // Negative spacings pass here; only 0, NaN and infinities are refused.
    if (axis.inc != 0 && std::isfinite(axis.inc)) return "";
    return std::string(axis.incName) + " is " + messageNumber(axis.inc) + ": the spacing of " +
           axis.what + " must be a number other than 0";
  }
  if (axis.inc > 0) return "";
  return std::string(axis.incName) + " is " + messageNumber(axis.inc) + ": the spacing of " +
         axis.what + " must be positive";
}

// A header whose extent and spacing disagree gives no one grid.
std::string irapExtentRefusal(const IrapAxis& axis) {
  if (axis.count < 2) return "";
  const double reached = axis.first + axis.inc * (axis.count - 1);
  // The tolerance is a thousandth of the spacing: XORI 0, XINC 25, 5 columns reach 100, so XMAX
  // 100.02 passes and 100.03 is refused.
  if (std::fabs(reached - axis.last) <= axis.inc / 1000) return "";
  return std::string(axis.lastName) + " " + messageNumber(axis.last) + " does not fit " +
         axis.firstName + " " + messageNumber(axis.first) + " + " + axis.incName + " " +
         messageNumber(axis.inc) + " x (" + std::to_string(axis.count) +
         " - 1) = " + messageNumber(reached);
}

}  // namespace borehole
