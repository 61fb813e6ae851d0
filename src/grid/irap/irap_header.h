// The header rules both IRAP readers (classic ASCII and binary) apply alike:
// which grids keep the map's axes and the lattice of those that do not
// (rotated by ROT, or with rows that run toward -Y), and spacings that are
// positive and lead from an axis's first node to its last. Each check
// returns the refusal's message, or "" when the rule holds, so that each
// reader throws it where its format places the field.
#pragma once

#include <cstdint>
#include <string>

#include "core/lattice.h"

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

// Whether a grid is located as it always was, on the map's axes from its
// first node to its last: ROT (degrees) a whole number of turns, and its
// rows running up (YINC not negative, or a single row).
bool irapKeepsMapAxes(double rotation, double yinc, int32_t nrows);

// The lattice of any other grid, in its own axes: the first node (XORI,
// YORI) at (0, 0), the columns 0 ... (ncols - 1) * xinc along u, the rows
// 0 ... (nrows - 1) * |yinc| along v, turned by rotation degrees
// anticlockwise about the first node; v runs toward the map's -Y (turned)
// where yinc is negative, so that the file's rows keep their numbers. XMAX,
// YMAX, X0 and Y0 play no part. The caller checks it (checkLattice) after
// the spacings.
GridLattice irapRotatedLattice(int32_t ncols, int32_t nrows, double xori, double yori,
                               double xinc, double yinc, double rotation);

// "" when the axis has fewer than 2 nodes or its spacing is above 0; a
// spacing of rows that may be negative (eitherSign) is refused only at 0.
std::string irapSpacingRefusal(const IrapAxis& axis, bool eitherSign = false);
// "" when the axis has fewer than 2 nodes or its last node lies at first +
// inc * (count - 1) to a thousandth of inc.
std::string irapExtentRefusal(const IrapAxis& axis);

}  // namespace borehole
