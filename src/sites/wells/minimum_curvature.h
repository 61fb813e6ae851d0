// The minimum-curvature method: a deviation survey's path as the circular
// arcs that join its stations' directions.
#pragma once

namespace borehole {

struct WellPath;

// A unit vector along the path, or a step of the path: east, north and
// down (TVD grows down).
struct PathVector {
  double east = 0, north = 0, down = 0;
};

// The unit tangent of the path at an inclination from vertical down and an
// azimuth clockwise from grid north, both in degrees.
PathVector directionOf(double inclination, double azimuth);

// The angle between two unit tangents, in radians, 0 ... pi; accurate
// however small.
double doglegAngle(const PathVector& upper, const PathVector& lower);

// The ratio factor of a dogleg in radians, 0 <= dogleg < pi:
// 2 / dogleg * tan(dogleg / 2), and exactly 1 for none.
double ratioFactor(double dogleg);

// The step of the path along an arc of length md from a station whose
// tangent is upper to one whose tangent is lower, the two less than pi
// apart: md / 2 * RF * (upper + lower).
PathVector arcStep(const PathVector& upper, const PathVector& lower, double md);

// The tangent a fraction f (0 ... 1) of the way along the arc from upper to
// lower: the two interpolated on the sphere, so that its dogleg from upper
// is f times the whole.
PathVector alongArc(const PathVector& upper, const PathVector& lower, double f);

// Gives the stations of a survey (md, inclination and azimuth set, MD in
// increasing order from 0 or more) their positions, from its head at MD 0
// on the datum of elevation kb. A first station below MD 0 is preceded by a
// vertical station at MD 0 there, and well.tiedIn is set. Throws
// InputError(well.file, line, ...) for two stations whose directions are
// opposite, which no arc joins.
void positionSurvey(WellPath& well, double headX, double headY, double kb);

}  // namespace borehole
