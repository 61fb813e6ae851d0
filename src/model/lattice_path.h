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

// Takes a map location into a lattice's axes. It must be affine (straight
// lines stay straight, the identity included): the engine relies on it for
// straight segments, and for the turning points of arcs.
using ToLattice = std::function<Location(Location)>;

// A point of the path in the lattice's axes.
struct LatticePoint {
  Location at;       // in the lattice's axes
  double elevation;  // of the path, -TVDSS
};

class LatticePath {
public:
  // Keeps references: path and toLattice must outlive it.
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
  const ToLattice& toLattice_;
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
