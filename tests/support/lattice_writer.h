// Test support: grid files written from a lattice and a formula, so that a
// test knows by hand the value at any map point. The lattice's node (i, j)
// lies at u = i * xinc, v = j * |yinc| in the grid's own axes, which are
// turned by rotation degrees anticlockwise about (xori, yori); rows run
// toward the turned -Y where yinc is negative.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/lattice.h"

namespace borehole {

struct LatticeLayout {
  double xori = 0, yori = 0, xinc = 1, yinc = 1;
  int32_t nx = 2, ny = 2;
  double rotation = 0;  // degrees
};

// The value at (u, v), in the grid's own axes; NaN writes the format's blank.
using LatticeFormula = std::function<double(double u, double v)>;

// The map point of grid position (i, j), in node steps (fractions lie
// between nodes): xori + i xinc cos t - j yinc sin t, yori + i xinc sin t +
// j yinc cos t, with exact sines and cosines at multiples of 90 degrees.
Location mapPointOf(const LatticeLayout& layout, double i, double j);

// IRAP binary: big-endian Fortran records, one row a record, values as
// float32, blank 1e30. XMAX and YMAX follow the spacings; X0, Y0 = XORI, YORI.
std::string irapBinaryOf(const LatticeLayout& layout, const LatticeFormula& value);

// IRAP classic ASCII, six values a line, blank 9999900; the header as
// irapBinaryOf writes it, each number to 17 digits.
std::string irapAsciiOf(const LatticeLayout& layout, const LatticeFormula& value);

// ZMAP+ (never rotated: layout.rotation 0 and yinc > 0), with a comment line
// of each kind, trailing commas and the text null "NaN"; values column by
// column from XMIN, each from YMAX down, four a line.
std::string zmapPlusOf(const LatticeLayout& layout, const LatticeFormula& value);

}  // namespace borehole
