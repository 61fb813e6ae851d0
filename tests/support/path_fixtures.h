// Well paths and lattice maps for the tests of the trace and the picks:
// paths of straight lines from their stations, surveys joined by minimum
// curvature, and a rotation as a rotated grid's affine map.
#pragma once

#include <cmath>
#include <vector>

#include "model/wells/lattice_path.h"
#include "sites/well_path.h"
#include "sites/wells/minimum_curvature.h"

namespace borehole {

struct StationAt {
  double md, x, y, tvdss;
};

// Stations joined by straight lines.
inline WellPath straightPath(const std::vector<StationAt>& at) {
  WellPath well;
  well.name = "W";
  for (const StationAt& a : at) {
    Station s;
    s.md = a.md;
    s.x = a.x;
    s.y = a.y;
    s.tvdss = a.tvdss;
    well.stations.push_back(s);
  }
  return well;
}

struct SurveyAt {
  double md, inclination, azimuth;
};

// A survey from a head at (x, y) whose datum lies at elevation kb, by
// minimum curvature.
inline WellPath surveyPath(double x, double y, double kb, const std::vector<SurveyAt>& at) {
  WellPath well;
  well.name = "S";
  well.arcs = true;
  for (const SurveyAt& a : at) {
    Station s;
    s.md = a.md;
    s.inclination = a.inclination;
    s.azimuth = a.azimuth;
    s.line = 1;
    well.stations.push_back(s);
  }
  positionSurvey(well, x, y, kb);
  return well;
}

inline const ToLattice& identity() {
  static const ToLattice map;
  return map;
}

// A grid rotated by degrees counterclockwise about origin: a map location
// into the grid's own axes turns the other way.
inline ToLattice rotatedGrid(double degrees, Location origin) {
  const double a = degrees * std::acos(-1.0) / 180, c = std::cos(a), s = std::sin(a);
  ToLattice map;
  map.identity = false;
  map.xFrom = origin.x;
  map.yFrom = origin.y;
  map.uFromX = c;
  map.uFromY = s;
  map.vFromX = -s;
  map.vFromY = c;
  map.shifted = true;
  map.uTo = origin.x;
  map.vTo = origin.y;
  return map;
}

}  // namespace borehole
