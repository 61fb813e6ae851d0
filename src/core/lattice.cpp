/*
 * Compares, builds and checks the lattice geometry declared in the header. rotatedAxes turns a
 * rotation into the matrix that inGridAxes applies to a map location, with exact values for
 * quarter turns. checkLattice first runs whole-grid count tests, then the per-axis tests of
 * axisProblem on X and Y, then a whole-grid extent test, and finally axesProblem on the grid's own
 * axes. It throws the first problem found as an InputError carrying the caller's path and line,
 * and the helpers return an empty string when they find no problem.
 */
#include "core/lattice.h"

#include <cmath>

#include "core/input_error.h"
#include "core/text_format.h"

namespace borehole {

bool operator==(const GridLattice& a, const GridLattice& b) {
  // Compares field by field with ==, so two lattices differ when only one has axes, and a NaN
  // extent makes a lattice unequal even to itself.
  return a.ncols == b.ncols && a.nrows == b.nrows && a.xMin == b.xMin &&
         a.xMax == b.xMax && a.yMin == b.yMin && a.yMax == b.yMax &&
         a.registration == b.registration && a.pixelWidth == b.pixelWidth &&
         a.pixelHeight == b.pixelHeight && a.axes == b.axes;
}

bool operator==(const GridAxes& a, const GridAxes& b) {
  // rotation and rowsReversed take part too, so two axes with the same matrix but rotations
  // written differently (90 and 450) are unequal.
  return a.xOrigin == b.xOrigin && a.yOrigin == b.yOrigin && a.uFromX == b.uFromX &&
         a.uFromY == b.uFromY && a.vFromX == b.vFromX && a.vFromY == b.vFromY &&
         a.rotation == b.rotation && a.rowsReversed == b.rowsReversed;
}

GridAxes rotatedAxes(double xOrigin, double yOrigin, double degrees, bool rowsReversed) {
  // fmod is exact, so a quarter turn written as 450 or -270 is found as one.
  double turn = std::fmod(degrees, 360.0);
  // fmod keeps the sign of degrees: -90 gives -90, which is moved here to 270.
  if (turn < 0) turn += 360;
  double c, s;
  // 360 can come out of the addition above: fmod(-1e-20, 360) is -1e-20, and -1e-20 + 360 rounds
  // to 360.
  if (turn == 0 || turn == 360) {
    c = 1, s = 0;
  } else if (turn == 90) {
    c = 0, s = 1;
  } else if (turn == 180) {
    c = -1, s = 0;
  } else if (turn == 270) {
    c = 0, s = -1;
  } else {
    const double radians = turn * (3.14159265358979323846 / 180);
    c = std::cos(radians), s = std::sin(radians);
  }
  // v is the rotated Y, negated when rows are reversed, which mirrors the grid: the matrix's
  // determinant is then -1 instead of 1.
  const double sign = rowsReversed ? -1 : 1;
  GridAxes axes;
  axes.xOrigin = xOrigin;
  axes.yOrigin = yOrigin;
  axes.uFromX = c;
  axes.uFromY = s;
  axes.vFromX = -s * sign;
  axes.vFromY = c * sign;
  axes.rotation = degrees;
  axes.rowsReversed = rowsReversed;
  return axes;
}

Location inGridAxes(Location at, const GridLattice& lattice) {
  // Without axes the location is returned untouched rather than passed through an identity matrix,
  // so it keeps every bit.
  if (!lattice.axes) return at;
  const GridAxes& a = *lattice.axes;
  const double dx = at.x - a.xOrigin, dy = at.y - a.yOrigin;
  // Example: rotatedAxes(10, 0, 90, false) has uFromX 0, uFromY 1, vFromX -1, vFromY 0; the map
  // location (10, 5) gives dx 0, dy 5, so (u, v) is (5, 0).
  return {a.uFromX * dx + a.uFromY * dy, a.vFromX * dx + a.vFromY * dy};
}

namespace {

// One axis: first and last node, node count. Returns the problem, or "".
std::string axisProblem(const char* axis, double first, double last, int32_t count,
                        Registration registration, double pixel) {
  const std::string name(axis);
  const std::string range = name + " from " + messageNumber(first) + " to " + messageNumber(last);
  if (!std::isfinite(first) || !std::isfinite(last)) {
    return "the grid's " + range + " is not finite";
  }
  const double span = last - first;
  // Two finite ends can still overflow: from -1e308 to 1e308 the difference is infinite.
  if (!std::isfinite(span)) return "the grid's " + range + " spans more than a number can hold";
  // A raster axis is checked only for finite ends and its pixel size; the node tests below apply
  // to node-registered axes alone.
  if (registration == Registration::pixel) {
    // The test is negated so that a NaN pixel size, for which every comparison is false, is
    // refused too.
    if (!(std::isfinite(pixel) && pixel > 0)) {
      return "the grid's pixel size along " + name + " (" + messageNumber(pixel) +
             ") is not a finite positive number";
    }
    return "";
  }
  if (count > 1 && span == 0) {
    return "the grid's " + std::to_string(count) + " nodes along " + name +
           " all lie at " + messageNumber(first) + ": the first and last must differ";
  }
  // Catches cells that underflow to zero: a span of 4.9e-324 over 3 nodes divides to 0.
  if (count > 1 && !(span / count != 0)) {
    return "the grid's cells along " + name + " are too small to tell apart (" + range +
           " over " + std::to_string(count) + " nodes)";
  }
  return "";
}

// The problem of a lattice's own axes, or "".
std::string axesProblem(const GridAxes& a) {
  // These are the six numbers that placing a location uses; rotation and rowsReversed only feed
  // messages and are not checked.
  const double m[] = {a.xOrigin, a.yOrigin, a.uFromX, a.uFromY, a.vFromX, a.vFromY};
  for (const double v : m) {
    if (!std::isfinite(v)) {
      return "the grid's axes (origin " + pointText({a.xOrigin, a.yOrigin}) + ", matrix " +
             messageNumber(a.uFromX) + " " + messageNumber(a.uFromY) + " / " +
             messageNumber(a.vFromX) + " " + messageNumber(a.vFromY) + ") are not finite";
    }
  }
  const double det = a.uFromX * a.vFromY - a.uFromY * a.vFromX;
  // A finite matrix can still have an infinite determinant: entries of 1e200 make products of
  // 1e400.
  if (!(det != 0 && std::isfinite(det))) {
    return "the grid's axes are singular: its columns and rows run along one line";
  }
  return "";
}

}  // namespace

void checkLattice(const GridLattice& g, const std::string& path, int line) {
  if (g.ncols < 1 || g.nrows < 1) {
    throw InputError(path, line,
                     "the grid has no nodes (" + std::to_string(g.ncols) + " columns x " +
                         std::to_string(g.nrows) +
                         " rows), so no column can be taken from it");
  }
  // nodeCount multiplies in 64 bits, so 65536 columns by 65536 rows give 4294967296 here instead
  // of wrapping; the limit keeps every nodeIndex within int32_t.
  if (g.nodeCount() > INT32_MAX) {
    throw InputError(path, line,
                     std::to_string(g.ncols) + " columns x " + std::to_string(g.nrows) +
                         " rows make " + std::to_string(g.nodeCount()) +
                         " nodes, more than the 2147483647 a grid may hold");
  }
  // X is checked before Y, so the X problem is the one reported when both axes have one.
  for (const std::string& problem :
       {axisProblem("X", g.xMin, g.xMax, g.ncols, g.registration, g.pixelWidth),
        axisProblem("Y", g.yMin, g.yMax, g.nrows, g.registration, g.pixelHeight)}) {
    if (!problem.empty()) throw InputError(path, line, problem);
  }
  // Reached only with one column and one row, because on a node-registered axis of several nodes
  // equal ends are already refused above.
  if (g.registration == Registration::node && g.xMin == g.xMax && g.yMin == g.yMax) {
    throw InputError(path, line,
                     "the grid covers no area (X from " + messageNumber(g.xMin) + " to " +
                         messageNumber(g.xMax) + ", Y from " + messageNumber(g.yMin) +
                         " to " + messageNumber(g.yMax) +
                         "): the first and last column or row must differ");
  }
  if (g.axes) {
    const std::string problem = axesProblem(*g.axes);
    if (!problem.empty()) throw InputError(path, line, problem);
  }
}

}  // namespace borehole
