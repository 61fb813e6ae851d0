#include "core/lattice.h"

#include <cmath>

#include "core/input_error.h"
#include "core/text_format.h"

namespace borehole {

bool operator==(const GridLattice& a, const GridLattice& b) {
  return a.ncols == b.ncols && a.nrows == b.nrows && a.xMin == b.xMin &&
         a.xMax == b.xMax && a.yMin == b.yMin && a.yMax == b.yMax &&
         a.registration == b.registration && a.pixelWidth == b.pixelWidth &&
         a.pixelHeight == b.pixelHeight;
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
  if (!std::isfinite(span)) return "the grid's " + range + " spans more than a number can hold";
  if (registration == Registration::pixel) {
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
  if (count > 1 && !(span / count != 0)) {
    return "the grid's cells along " + name + " are too small to tell apart (" + range +
           " over " + std::to_string(count) + " nodes)";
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
  if (g.nodeCount() > INT32_MAX) {
    throw InputError(path, line,
                     std::to_string(g.ncols) + " columns x " + std::to_string(g.nrows) +
                         " rows make " + std::to_string(g.nodeCount()) +
                         " nodes, more than the 2147483647 a grid may hold");
  }
  for (const std::string& problem :
       {axisProblem("X", g.xMin, g.xMax, g.ncols, g.registration, g.pixelWidth),
        axisProblem("Y", g.yMin, g.yMax, g.nrows, g.registration, g.pixelHeight)}) {
    if (!problem.empty()) throw InputError(path, line, problem);
  }
  if (g.registration == Registration::node && g.xMin == g.xMax && g.yMin == g.yMax) {
    throw InputError(path, line,
                     "the grid covers no area (X from " + messageNumber(g.xMin) + " to " +
                         messageNumber(g.xMax) + ", Y from " + messageNumber(g.yMin) +
                         " to " + messageNumber(g.yMax) +
                         "): the first and last column or row must differ");
  }
}

}  // namespace borehole
