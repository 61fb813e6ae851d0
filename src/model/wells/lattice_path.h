// A well path seen in a grid lattice's own axes: its points taken through
// the caller's map from map locations to the coordinates the lattice's
// xMin ... yMax are expressed in (identity for an unrotated grid, an affine
// map for a rotated one), and where along a segment those coordinates or
// the elevation turn back.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "core/lattice.h"
#include "sites/well_path.h"

namespace borehole {

// Takes a map location into a lattice's axes: the identity, or (x, y) less
// (xFrom, yFrom), turned by the matrix, then (uTo, vTo) added where shifted.
// Affine, as the engine relies on for straight segments and for the
// turning points of arcs; a plain value rather than a callable, since it
// runs for every point the engine looks at.
struct ToLattice {
  bool identity = true;
  double xFrom = 0, yFrom = 0;
  double uFromX = 1, uFromY = 0, vFromX = 0, vFromY = 1;
  bool shifted = false;
  double uTo = 0, vTo = 0;

  Location operator()(Location at) const {
    if (identity) return at;
    const double dx = at.x - xFrom, dy = at.y - yFrom;
    const Location turned{uFromX * dx + uFromY * dy, vFromX * dx + vFromY * dy};
    if (!shifted) return turned;
    return {uTo + turned.x, vTo + turned.y};
  }
};

// The map of inGridAxes for lattice: the same location, bit for bit, from
// the same arithmetic.
ToLattice toLatticeOf(const GridLattice& lattice);

// A point of the path in the lattice's axes.
struct LatticePoint {
  Location at;       // in the lattice's axes
  double elevation;  // of the path, -TVDSS
};

class LatticePath {
public:
  // Keeps a reference to path, which must outlive it.
  LatticePath(const WellPath& path, const ToLattice& toLattice);

  const WellPath& path() const { return path_; }
  std::size_t segmentCount() const { return path_.segmentCount(); }
  double topMd(std::size_t segment) const { return path_.stations[segment].md; }
  double bottomMd(std::size_t segment) const { return path_.stations[segment + 1].md; }

  // The point at md of segment (clamped to it), as WellPath::onSegment.
  LatticePoint point(std::size_t segment, double md) const;

  // Whether the segment is a straight line, so that the lattice
  // coordinates and the elevation change in proportion to MD along it.
  bool straight(std::size_t segment) const;

  // The MDs strictly inside segment where the lattice X or Y turns back
  // (placeAxes) and where the elevation does (elevation), ascending; none
  // for a straight segment. Between them each runs one way, so a line of
  // the lattice is crossed at most once and a level is passed at most once.
  // A minimum-curvature arc turns less than 180 degrees, so each turns at
  // most once a segment.
  std::vector<double> turnsOfPlace(std::size_t segment) const;
  std::vector<double> turnsOfElevation(std::size_t segment) const;

private:
  const WellPath& path_;
  ToLattice toLattice_;
  // The linear part of toLattice: d(lattice x)/d(east), d/d(north), and
  // the same for lattice y, taken once from three points.
  double xEast_ = 1, xNorth_ = 0, yEast_ = 0, yNorth_ = 1;
};

// The md in [low, high] where value(md) reaches 0, for a value that runs
// one way between them and has valueLow and valueHigh of opposite signs (or
// one of them 0): halved until no double lies between.
double crossingMd(const std::function<double(double)>& value, double low, double high,
                  double valueLow, double valueHigh);

}  // namespace borehole
