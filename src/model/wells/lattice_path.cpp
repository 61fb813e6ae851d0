#include "model/wells/lattice_path.h"

#include <algorithm>
#include <cmath>

#include "sites/wells/minimum_curvature.h"

namespace borehole {
namespace {

// The arc of a segment: its stations' tangents and the angle between them.
struct Arc {
  PathVector from, to;
  double dogleg = 0;
};

Arc arcOf(const WellPath& path, std::size_t segment) {
  const Station& upper = path.stations[segment];
  const Station& lower = path.stations[segment + 1];
  Arc arc;
  arc.from = directionOf(upper.inclination, upper.azimuth);
  arc.to = directionOf(lower.inclination, lower.azimuth);
  arc.dogleg = doglegAngle(arc.from, arc.to);
  return arc;
}

// Along an arc the tangent a fraction f of the way round is
// (sin((1 - f) b) from + sin(f b) to) / sin b (alongArc), so a quantity
// whose rate along the path is a at the top and c at the bottom (a linear
// function of the tangent) has rate a sin((1 - f) b) + c sin(f b), up to a
// positive factor. It turns where that is 0 inside the segment: only when
// a and c have opposite signs, at tan(f b) = a sin b / (a cos b - c).
void addTurn(double a, double c, const Arc& arc, double topMd, double bottomMd,
             std::vector<double>& turns) {
  if (!(a * c < 0)) return;
  double phi = std::atan2(a * std::sin(arc.dogleg), a * std::cos(arc.dogleg) - c);
  if (phi < 0) phi += 3.14159265358979323846;
  const double f = phi / arc.dogleg;
  if (!(f > 0 && f < 1)) return;
  const double md = topMd + f * (bottomMd - topMd);
  if (md > topMd && md < bottomMd) turns.push_back(md);
}

}  // namespace

ToLattice toLatticeOf(const GridLattice& lattice) {
  ToLattice map;
  if (!lattice.axes) return map;
  // Term for term as inGridAxes computes it.
  const GridAxes& a = *lattice.axes;
  map.identity = false;
  map.xFrom = a.xOrigin;
  map.yFrom = a.yOrigin;
  map.uFromX = a.uFromX;
  map.uFromY = a.uFromY;
  map.vFromX = a.vFromX;
  map.vFromY = a.vFromY;
  return map;
}

LatticePath::LatticePath(const WellPath& path, const ToLattice& toLattice)
    : path_(path), toLattice_(toLattice) {
  // The linear part of the affine map, from steps of one map unit at the
  // first station: only the signs of rates along the path are drawn from it.
  const Location p{path.stations.front().x, path.stations.front().y};
  const Location o = toLattice(p);
  const Location e = toLattice({p.x + 1, p.y});
  const Location n = toLattice({p.x, p.y + 1});
  xEast_ = e.x - o.x;
  yEast_ = e.y - o.y;
  xNorth_ = n.x - o.x;
  yNorth_ = n.y - o.y;
}

LatticePoint LatticePath::point(std::size_t segment, double md) const {
  const PathPoint p = path_.onSegment(segment, md);
  return {toLattice_({p.x, p.y}), p.elevation()};
}

bool LatticePath::straight(std::size_t segment) const {
  return !path_.arcs || arcOf(path_, segment).dogleg == 0;
}

std::vector<double> LatticePath::turnsOfPlace(std::size_t segment) const {
  std::vector<double> turns;
  if (straight(segment)) return turns;
  const Arc arc = arcOf(path_, segment);
  auto rateX = [&](const PathVector& t) { return xEast_ * t.east + xNorth_ * t.north; };
  auto rateY = [&](const PathVector& t) { return yEast_ * t.east + yNorth_ * t.north; };
  addTurn(rateX(arc.from), rateX(arc.to), arc, topMd(segment), bottomMd(segment), turns);
  addTurn(rateY(arc.from), rateY(arc.to), arc, topMd(segment), bottomMd(segment), turns);
  std::sort(turns.begin(), turns.end());
  return turns;
}

std::vector<double> LatticePath::turnsOfElevation(std::size_t segment) const {
  std::vector<double> turns;
  if (straight(segment)) return turns;
  const Arc arc = arcOf(path_, segment);
  addTurn(arc.from.down, arc.to.down, arc, topMd(segment), bottomMd(segment), turns);
  return turns;
}

double crossingMd(const std::function<double(double)>& value, double low, double high,
                  double valueLow, double valueHigh) {
  if (valueLow == 0) return low;
  if (valueHigh == 0) return high;
  const bool rising = valueLow < 0;
  for (int i = 0; i < 200; ++i) {
    const double mid = low + (high - low) / 2;
    if (!(mid > low && mid < high)) break;
    const double v = value(mid);
    if (v == 0) return mid;
    if ((v < 0) == rising) {
      low = mid;
    } else {
      high = mid;
    }
  }
  return low + (high - low) / 2;
}

}  // namespace borehole
