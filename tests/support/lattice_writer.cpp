/*
 * Renders a lattice and a formula as IRAP binary, IRAP ASCII or ZMAP+ text, so tests can open real
 * grid files whose node values they know. Each writer walks the nodes in its format's order and
 * asks valueOf for the formula at the node's unrotated offsets. mapPointOf gives where the same
 * node lands on the map after rotation. The headers share xmaxOf and ymaxOf, and numbers go out
 * through number for text or through bigInt and bigFloat for big-endian bytes.
 */
#include "support/lattice_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>

namespace borehole {
namespace {

// The cosine and sine of degrees, exact at multiples of 90.
void turn(double degrees, double& c, double& s) {
  // fmod keeps the sign of degrees, so -90 stays -90 and the next line lifts it to 270, which the
  // table maps to cosine 0, sine -1; 450 reduces to 90 and gives (0, 1).
  double t = std::fmod(degrees, 360.0);
  if (t < 0) t += 360;
  if (t == 0 || t == 90 || t == 180 || t == 270) {
    const int quarter = static_cast<int>(t / 90);
    const double cs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    c = cs[quarter][0], s = cs[quarter][1];
    return;
  }
  const double radians = t * (3.14159265358979323846 / 180);
  c = std::cos(radians);
  s = std::sin(radians);
}

double valueOf(const LatticeLayout& layout, const LatticeFormula& value, int32_t i, int32_t j) {
  // The formula sees v growing along the rows whatever yinc's sign; that sign only steers
  // mapPointOf.
  return value(i * layout.xinc, j * std::fabs(layout.yinc));
}

std::string number(double v) {
  char text[32];
  // Seventeen significant digits are enough for the text to read back as the same double.
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

void bigInt(std::string& out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  // Most significant byte first: 32 becomes the bytes 00 00 00 20.
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(u >> shift & 0xff);
}

void bigFloat(std::string& out, double v) {
  const auto f = static_cast<float>(v);
  int32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  bigInt(out, bits);
}

double xmaxOf(const LatticeLayout& s) { return s.xori + (s.nx - 1) * s.xinc; }
double ymaxOf(const LatticeLayout& s) { return s.yori + (s.ny - 1) * s.yinc; }

}  // namespace

Location mapPointOf(const LatticeLayout& layout, double i, double j) {
  double c, s;
  turn(layout.rotation, c, s);
  return {layout.xori + i * layout.xinc * c - j * layout.yinc * s,
          layout.yori + i * layout.xinc * s + j * layout.yinc * c};
}

std::string irapBinaryOf(const LatticeLayout& layout, const LatticeFormula& value) {
  std::string out;
  // Each record marker holds a byte length: 32 covers the eight four-byte values that follow
  // (-996, ny and six floats), 16 the next four, and 28 the seven zeros.
  bigInt(out, 32);
  bigInt(out, -996);
  bigInt(out, layout.ny);
  for (const double v : {layout.xori, xmaxOf(layout), layout.yori, ymaxOf(layout), layout.xinc, layout.yinc}) {
    bigFloat(out, v);
  }
  bigInt(out, 32);
  bigInt(out, 16);
  bigInt(out, layout.nx);
  for (const double v : {layout.rotation, layout.xori, layout.yori}) bigFloat(out, v);
  bigInt(out, 16);
  bigInt(out, 28);
  for (int k = 0; k < 7; ++k) bigInt(out, 0);
  bigInt(out, 28);
  for (int32_t j = 0; j < layout.ny; ++j) {
    bigInt(out, 4 * layout.nx);
    for (int32_t i = 0; i < layout.nx; ++i) {
      const double v = valueOf(layout, value, i, j);
      bigFloat(out, std::isnan(v) ? 1e30 : v);
    }
    bigInt(out, 4 * layout.nx);
  }
  return out;
}

std::string irapAsciiOf(const LatticeLayout& layout, const LatticeFormula& value) {
  std::string out = "-996 " + std::to_string(layout.ny) + " " + number(layout.xinc) + " " +
                    number(layout.yinc) + "\n" + number(layout.xori) + " " + number(xmaxOf(layout)) +
                    " " + number(layout.yori) + " " + number(ymaxOf(layout)) + "\n" +
                    std::to_string(layout.nx) + " " + number(layout.rotation) + " " +
                    number(layout.xori) + " " + number(layout.yori) + "\n0 0 0 0 0 0 0\n";
  int64_t k = 0;
  for (int32_t j = 0; j < layout.ny; ++j) {
    for (int32_t i = 0; i < layout.nx; ++i, ++k) {
      const double v = valueOf(layout, value, i, j);
      // k counts across rows, so a line break falls after every sixth value of the whole grid, not
      // of each row.
      out += (std::isnan(v) ? std::string("9999900") : number(v)) + (k % 6 == 5 ? "\n" : " ");
    }
  }
  return out + "\n";
}

std::string zmapPlusOf(const LatticeLayout& layout, const LatticeFormula& value) {
  // Written as a negated comparison, so a NaN yinc aborts too.
  if (layout.rotation != 0 || !(layout.yinc > 0)) std::abort();  // ZMAP+ has no such grids
  std::string out = "! lattice\n+ plane\n"
                    "@LATTICE HEADER, GRID, 4,\n"
                    "20, , NaN, 7, 1,\n" +
                    std::to_string(layout.ny) + ", " + std::to_string(layout.nx) + ", " +
                    number(layout.xori) + ", " + number(xmaxOf(layout)) + ", " + number(layout.yori) +
                    ", " + number(ymaxOf(layout)) + ",\n0.0, 0.0, 0.0,\n@\n";
  int64_t k = 0;
  for (int32_t i = 0; i < layout.nx; ++i) {
    for (int32_t j = layout.ny - 1; j >= 0; --j, ++k) {
      const double v = valueOf(layout, value, i, j);
      out += (std::isnan(v) ? std::string("NaN") : number(v)) + (k % 4 == 3 ? "\n" : " ");
    }
  }
  return out + "\n";
}

}  // namespace borehole
