#include "frame/well_section.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "frame/label_layout.h"

#include "core/text_format.h"
#include "frame/view_keys.h"
#include "model/column/slice_reading.h"

namespace borehole {
namespace {

constexpr double kVerticalHalfWidth = 100;  // map units each side of a vertical well

bool leavesItsHead(const WellPath& well) {
  for (const Station& s : well.stations) {
    if (s.x != well.stations.front().x || s.y != well.stations.front().y) return true;
  }
  return false;
}

// The half width of a vertical well's section.
double verticalHalfWidth(double spacing) { return std::max(kVerticalHalfWidth, 2 * spacing); }

// The unit vector from a to b, which differ.
Location towards(const Location& a, const Location& b) {
  const double d = std::hypot(b.x - a.x, b.y - a.y);
  return {(b.x - a.x) / d, (b.y - a.y) / d};
}

// The nearest point of a label's box to a pick, for its leader.
Point nearestOf(const Box& box, const Point& p) {
  return {std::clamp(p.x, box.left, box.right), std::clamp(p.y, box.top, box.bottom)};
}

// Each pick's label where it overlaps nothing: the picks' circles are
// kept free first, then the labels are placed in turn inside the plot.
void placePickLabels(WellSectionFrame& frame) {
  SectionFrame& s = frame.section;
  constexpr double kRadius = 5;  // the circle's, and its outline
  for (const PickMark& pick : frame.picks) {
    s.labels.block(
        Box{pick.at.x - kRadius, pick.at.y - kRadius, pick.at.x + kRadius, pick.at.y + kRadius});
  }
  const Box room{s.plot.left + 2, s.plot.top + 2, s.plot.right - 2, s.plot.bottom - 2};
  for (PickMark& pick : frame.picks) {
    SectionText wanted = pick.label;
    wanted.text = pick.words;
    const auto placed = s.labels.place(wanted, pick.at.x, kLabelStep, room);
    if (!placed) continue;
    pick.label = *placed;
    // Moved off the row beside its pick: a leader shows whose it is.
    if (placed->y != wanted.y) pick.leader = {pick.at, nearestOf(textBox(*placed), pick.at)};
  }
}

// The nearest approach of segment p0-p1 to segment q0-q1 (either may be a
// point): the distance, and how far along p0-p1 it lies (0...1).
struct Approach {
  double distance, along;
};

Approach pointToSegment(const Location& p, const Location& a, const Location& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
  const double t =
      length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
  return {std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y), t};
}

Approach segmentToSegment(const Location& p0, const Location& p1, const Location& q0,
                          const Location& q1) {
  const double rx = p1.x - p0.x, ry = p1.y - p0.y, sx = q1.x - q0.x, sy = q1.y - q0.y;
  const double cross = rx * sy - ry * sx;
  if (cross != 0) {
    const double t = ((q0.x - p0.x) * sy - (q0.y - p0.y) * sx) / cross;
    const double u = ((q0.x - p0.x) * ry - (q0.y - p0.y) * rx) / cross;
    if (t >= 0 && t <= 1 && u >= 0 && u <= 1) return {0, t};
  }
  // Apart, the nearest approach has an end of one segment in it.
  Approach best = pointToSegment(q0, p0, p1);
  if (const Approach a = pointToSegment(q1, p0, p1); a.distance < best.distance) best = a;
  const Approach fromStart = pointToSegment(p0, q0, q1), fromEnd = pointToSegment(p1, q0, q1);
  if (fromStart.distance < best.distance) best = {fromStart.distance, 0};
  if (fromEnd.distance < best.distance) best = {fromEnd.distance, 1};
  return best;
}

}  // namespace

std::vector<PassingWell> wellsPassed(const Polyline& line, const std::vector<WellPath>& wells,
                                     double within) {
  std::vector<PassingWell> passing;
  for (const WellPath& well : wells) {
    std::optional<PassingWell> nearest;
    double nearestDistance = INFINITY;
    const std::size_t segments = std::max<std::size_t>(well.stations.size(), 2) - 1;
    for (std::size_t i = 0; i < segments; ++i) {
      const Station& a = well.stations[std::min(i, well.stations.size() - 1)];
      const Station& b = well.stations[std::min(i + 1, well.stations.size() - 1)];
      for (std::size_t j = 0; j + 1 < line.vertices.size(); ++j) {
        const Approach approach =
            segmentToSegment(line.vertices[j], line.vertices[j + 1], {a.x, a.y}, {b.x, b.y});
        if (approach.distance < nearestDistance) {
          nearestDistance = approach.distance;
          const double d = line.distances[j] +
                           approach.along * (line.distances[j + 1] - line.distances[j]);
          nearest = PassingWell{well.name, d};
        }
      }
    }
    if (nearest && nearestDistance <= within) passing.push_back(*nearest);
  }
  return passing;
}

double wellMargin(double length, double spacing) { return std::max(0.05 * length, 2 * spacing); }

double sectionSpacing(const GridLattice& lattice) {
  const Location spacing = nodeSpacing(lattice);
  return std::max(std::fabs(spacing.x), std::fabs(spacing.y));
}

Polyline wellLine(const WellPath& well, double spacing) {
  if (!leavesItsHead(well)) {
    const Station& head = well.stations.front();
    const double half = verticalHalfWidth(spacing);
    return polylineOf({{head.x - half, head.y}, {head.x + half, head.y}});
  }
  std::vector<Location> points;
  for (const Station& s : well.stations) points.push_back({s.x, s.y});
  const Polyline trace = polylineOf(points);
  const double margin = wellMargin(trace.distances.back(), spacing);
  const std::vector<Location>& v = trace.vertices;
  const Location first = towards(v[0], v[1]), last = towards(v[v.size() - 2], v.back());
  std::vector<Location> line{{v[0].x - margin * first.x, v[0].y - margin * first.y}};
  line.insert(line.end(), v.begin(), v.end());
  line.push_back({v.back().x + margin * last.x, v.back().y + margin * last.y});
  return polylineOf(line);
}

std::vector<SectionSample> wellSamples(const WellPath& well, long long count, double spacing) {
  const Polyline line = wellLine(well, spacing);
  if (well.stations.size() < static_cast<std::size_t>(std::max(count, 0LL))) {
    return samplesByCount(line, count);
  }
  return evenSamples(line, count);
}

WellPlacement::WellPlacement(const SectionFrame& section, const WellPath& well, ValueSense sense,
                             double firstAlong, double verticalAlong)
    : section_(section),
      well_(well),
      sense_(sense),
      vertical_(!leavesItsHead(well)),
      verticalAlong_(verticalAlong),
      alongAt_{firstAlong} {
  for (std::size_t i = 1; i < well.stations.size(); ++i) {
    const Station &a = well.stations[i - 1], &b = well.stations[i];
    alongAt_.push_back(alongAt_.back() + std::hypot(b.x - a.x, b.y - a.y));
  }
}

Point WellPlacement::at(std::size_t segment, double md) const {
  const PathPoint at = well_.onSegment(segment, md);
  const Station& from = well_.stations[segment];
  const double d = vertical_ ? verticalAlong_
                             : alongAt_[segment] + std::hypot(at.x - from.x, at.y - from.y);
  return {distanceX(section_, d), tvdssY(at.tvdss)};
}

double WellPlacement::tvdssY(double tvdss) const {
  return valueY(section_, sense_ == ValueSense::depth ? tvdss : -tvdss);
}

WellSectionFrame layoutWellSection(const Project& project, const WellPath& well,
                                   const std::vector<WellRecord>& records,
                                   const Borehole& borehole,
                                   const std::vector<SectionSample>& samples, int width,
                                   int height, ValueSense sense, const SectionWords& words) {
  const double spacing = sectionSpacing(borehole.slices.front().lattice);
  const Polyline line = wellLine(well, spacing);
  std::vector<std::vector<SliceReading>> readings;
  for (const SectionSample& sample : samples) {
    readings.push_back(readingsOf(borehole.columnAt(sample.at), sense));
  }
  WellSectionFrame frame;
  // Every station is a vertex of the line: marks at each would hide the
  // picture, so the frame is laid out along a line of the ends alone.
  SectionWords unmarked = words;
  unmarked.vertices = false;
  frame.section = layoutSection(project, line, samples, readings, width, height, sense, unmarked);
  SectionFrame& s = frame.section;
  s.title.text = project.path + ": well " + well.name + " along its path";
  s.distanceCaption.text = "distance along the well's trace" +
                           (words.units.empty() ? std::string() : " (" + words.units + ")");

  // A vertical well stands at the line's middle; else the first station
  // past the margin before it (wellLine).
  frame.firstAlong = leavesItsHead(well) ? line.distances[1] : 0;
  frame.verticalAlong = verticalHalfWidth(spacing);
  const WellPlacement placement(s, well, sense, frame.firstAlong, frame.verticalAlong);
  const auto pointOf = [&placement](std::size_t segment, double md) {
    return placement.at(segment, md);
  };
  // Points closer than a quarter pixel to the one kept before them draw
  // nothing new: a well of a million stations keeps a few per pixel.
  const auto add = [&frame](const Point& p) {
    if (!frame.path.empty() && std::fabs(p.x - frame.path.back().x) < 0.25 &&
        std::fabs(p.y - frame.path.back().y) < 0.25) {
      return;
    }
    frame.path.push_back(p);
  };
  const int between = well.arcs ? 8 : 0;
  for (std::size_t i = 0; i + 1 < well.stations.size(); ++i) {
    const double top = well.stations[i].md, bottom = well.stations[i + 1].md;
    for (int k = 0; k <= between; ++k) add(pointOf(i, top + (bottom - top) * k / (between + 1)));
  }
  // The bottom is kept, however near: the path ends where the well ends.
  frame.path.push_back(pointOf(well.segmentCount() - 1, well.bottomMd()));
  for (const WellRecord& r : records) {
    if (r.status != WellStatus::ok) continue;
    const Point at = pointOf(well.segmentAt(r.md), r.md);
    frame.picks.push_back({at, project.slice(r.slice).name + " MD " + roundedText(r.md, 2),
                           {at.x + 6, at.y - 4, "", Anchor::start}, {}});
  }
  placePickLabels(frame);
  return frame;
}

}  // namespace borehole
