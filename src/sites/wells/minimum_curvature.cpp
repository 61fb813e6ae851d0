#include "sites/wells/minimum_curvature.h"

#include <cmath>
#include <string>

#include "core/input_error.h"
#include "sites/well_path.h"

namespace borehole {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180;

double length(const PathVector& v) { return std::hypot(v.east, v.north, v.down); }

PathVector combine(double a, const PathVector& u, double b, const PathVector& v) {
  return {a * u.east + b * v.east, a * u.north + b * v.north, a * u.down + b * v.down};
}

}  // namespace

PathVector directionOf(double inclination, double azimuth) {
  const double inc = inclination * kRadiansPerDegree;
  const double azi = azimuth * kRadiansPerDegree;
  return {std::sin(inc) * std::sin(azi), std::sin(inc) * std::cos(azi), std::cos(inc)};
}

double doglegAngle(const PathVector& upper, const PathVector& lower) {
  // From the chord and its complement rather than an arc cosine, which
  // loses half its digits for a small dogleg.
  const double chord = length(combine(1, lower, -1, upper));
  const double sum = length(combine(1, lower, 1, upper));
  return 2 * std::atan2(chord, sum);
}

double ratioFactor(double dogleg) {
  // tan(x) / x = 1 + x^2/3 + 2x^4/15 + ..., x = dogleg / 2: below 1e-3 the
  // next term is under 1e-19, and a straight hold stays exactly straight.
  if (dogleg < 1e-3) {
    const double d2 = dogleg * dogleg;
    return 1 + d2 / 12 + d2 * d2 / 120;
  }
  return 2 / dogleg * std::tan(dogleg / 2);
}

PathVector arcStep(const PathVector& upper, const PathVector& lower, double md) {
  const double half = md / 2 * ratioFactor(doglegAngle(upper, lower));
  return combine(half, upper, half, lower);
}

PathVector alongArc(const PathVector& upper, const PathVector& lower, double f) {
  const double dogleg = doglegAngle(upper, lower);
  if (dogleg == 0) return upper;
  const double s = std::sin(dogleg);
  return combine(std::sin((1 - f) * dogleg) / s, upper, std::sin(f * dogleg) / s, lower);
}

void positionSurvey(WellPath& well, double headX, double headY, double kb) {
  auto& stations = well.stations;
  if (stations.front().md > 0) {
    Station tie;
    tie.md = 0;
    stations.insert(stations.begin(), tie);
    well.tiedIn = true;
  }
  Station& first = stations.front();
  first.x = headX;
  first.y = headY;
  first.tvdss = -kb;
  for (std::size_t i = 1; i < stations.size(); ++i) {
    const Station& upper = stations[i - 1];
    Station& lower = stations[i];
    const PathVector from = directionOf(upper.inclination, upper.azimuth);
    const PathVector to = directionOf(lower.inclination, lower.azimuth);
    // Opposite directions: every great circle joins them, so no one arc
    // does (and the ratio factor has no limit there).
    if (doglegAngle(from, to) > kPi - 1e-6) {
      const std::string fromLine =
          upper.line > 0 ? "line " + std::to_string(upper.line) : "the tie-in at MD 0";
      throw InputError(well.file, lower.line,
                       "the path turns back on itself from " + fromLine +
                           " to this line (a dogleg of 180 degrees): no arc joins the two "
                           "directions");
    }
    const PathVector step = arcStep(from, to, lower.md - upper.md);
    lower.x = upper.x + step.east;
    lower.y = upper.y + step.north;
    lower.tvdss = upper.tvdss + step.down;
  }
}

}  // namespace borehole
