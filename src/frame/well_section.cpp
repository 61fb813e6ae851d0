#include "frame/well_section.h"

#include <algorithm>
#include <cmath>

#include "core/text_format.h"
#include "model/slice_reading.h"

namespace borehole {
namespace {

constexpr double kVerticalHalfWidth = 100;  // map units each side of a vertical well

bool leavesItsHead(const WellPath& well) {
  for (const Station& s : well.stations) {
    if (s.x != well.stations.front().x || s.y != well.stations.front().y) return true;
  }
  return false;
}

}  // namespace

Polyline wellLine(const WellPath& well) {
  if (!leavesItsHead(well)) {
    const Station& head = well.stations.front();
    return polylineOf({{head.x - kVerticalHalfWidth, head.y}, {head.x + kVerticalHalfWidth, head.y}});
  }
  std::vector<Location> points;
  for (const Station& s : well.stations) points.push_back({s.x, s.y});
  return polylineOf(points);
}

std::vector<SectionSample> wellSamples(const WellPath& well, long long count) {
  const Polyline line = wellLine(well);
  if (well.stations.size() < static_cast<std::size_t>(std::max(count, 0LL))) {
    return samplesByCount(line, count);
  }
  return evenSamples(line, count);
}

WellPlacement::WellPlacement(const SectionFrame& section, const WellPath& well, ValueSense sense)
    : section_(section), well_(well), sense_(sense), vertical_(!leavesItsHead(well)), alongAt_{0} {
  for (std::size_t i = 1; i < well.stations.size(); ++i) {
    const Station &a = well.stations[i - 1], &b = well.stations[i];
    alongAt_.push_back(alongAt_.back() + std::hypot(b.x - a.x, b.y - a.y));
  }
}

Point WellPlacement::at(std::size_t segment, double md) const {
  const PathPoint at = well_.onSegment(segment, md);
  const Station& from = well_.stations[segment];
  const double d = vertical_ ? kVerticalHalfWidth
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
                                   int height, ValueSense sense) {
  const Polyline line = wellLine(well);
  std::vector<std::vector<SliceReading>> readings;
  for (const SectionSample& sample : samples) {
    readings.push_back(readingsOf(borehole.columnAt(sample.at), sense));
  }
  WellSectionFrame frame;
  frame.section = layoutSection(project, line, samples, readings, width, height, sense);
  SectionFrame& s = frame.section;
  s.title.text = project.path + ": well " + well.name + " along its path";
  // Every station is a vertex of the line: marks at each would hide the
  // picture.
  s.vertices.clear();

  const WellPlacement placement(s, well, sense);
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
    frame.picks.push_back({at,
                           {at.x + 6, at.y - 4,
                            project.slice(r.slice).name + " " + formatLabelNumber(r.md),
                            Anchor::start}});
  }
  return frame;
}

}  // namespace borehole
