#include "model/section/section.h"

#include <cmath>

#include "core/input_error.h"
#include "core/text_format.h"

namespace borehole {
namespace {

// The location at distance d along leg j, whose ends are vertices j, j+1.
Location onLeg(const Polyline& line, std::size_t j, double d) {
  const Location a = line.vertices[j], b = line.vertices[j + 1];
  const double t = (d - line.distances[j]) / (line.distances[j + 1] - line.distances[j]);
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

// The vertices merged with the samples at distances (increasing, strictly
// inside the line): a sample within the tolerance of a vertex is dropped,
// so that rounding never puts two samples a hair apart.
std::vector<SectionSample> mergeWithVertices(const Polyline& line,
                                             const std::vector<double>& distances) {
  const double tolerance = line.distances.back() * 1e-9;
  std::vector<SectionSample> samples;
  samples.reserve(distances.size() + line.vertices.size());
  std::size_t j = 0;  // the leg that holds the next sample
  // A leg too short to move the running length on adds no sample.
  auto addVertex = [&](std::size_t v) {
    if (!samples.empty() && line.distances[v] <= samples.back().distance) return;
    samples.push_back({line.vertices[v], line.distances[v], static_cast<int>(v)});
  };
  addVertex(0);
  for (const double d : distances) {
    while (j + 2 < line.vertices.size() && d >= line.distances[j + 1]) {
      addVertex(j + 1);
      ++j;
    }
    const bool nearVertex = std::fabs(d - line.distances[j]) <= tolerance ||
                            std::fabs(line.distances[j + 1] - d) <= tolerance;
    if (!nearVertex) samples.push_back({onLeg(line, j, d), d, -1});
  }
  for (std::size_t v = j + 1; v < line.vertices.size(); ++v) addVertex(v);
  return samples;
}

}  // namespace

Polyline polylineOf(const std::vector<Location>& points) {
  // Refused without a file: the caller names what the points came from.
  if (points.size() < 2) {
    throw InputError("", 0,
                     "expected at least two points, found " + std::to_string(points.size()));
  }
  Polyline line;
  for (const Location& p : points) {
    const bool repeat =
        !line.vertices.empty() && line.vertices.back().x == p.x && line.vertices.back().y == p.y;
    if (repeat) continue;
    const double d = line.vertices.empty()
                         ? 0.0
                         : line.distances.back() + std::hypot(p.x - line.vertices.back().x,
                                                              p.y - line.vertices.back().y);
    line.vertices.push_back(p);
    line.distances.push_back(d);
  }
  if (line.vertices.size() < 2) {
    throw InputError("", 0, "the line has zero length: every point is " + pointText(points[0]));
  }
  if (!std::isfinite(line.distances.back())) {
    throw InputError("", 0,
                     "the line's length is not a finite number: its points lie too far "
                     "apart");
  }
  return line;
}

std::vector<SectionSample> samplesByCount(const Polyline& line, long long count) {
  if (count < 2 || count > kMaxSectionSamples) {
    throw InputError("", 0,
                     "expected a count of samples from 2 to " + std::to_string(kMaxSectionSamples) +
                         ", found " + std::to_string(count));
  }
  const double length = line.distances.back();
  std::vector<double> distances;
  for (long long i = 1; i + 1 < count; ++i) {
    distances.push_back(length * static_cast<double>(i) / static_cast<double>(count - 1));
  }
  return mergeWithVertices(line, distances);
}

std::vector<SectionSample> evenSamples(const Polyline& line, long long count) {
  // The count refused as samplesByCount refuses it.
  if (count < 2 || count > kMaxSectionSamples) samplesByCount(line, count);
  const double length = line.distances.back();
  std::vector<SectionSample> samples;
  samples.reserve(static_cast<std::size_t>(count));
  samples.push_back({line.vertices.front(), 0, 0});
  std::size_t j = 0;  // the leg that holds the next sample
  for (long long i = 1; i + 1 < count; ++i) {
    const double d = length * static_cast<double>(i) / static_cast<double>(count - 1);
    while (j + 2 < line.vertices.size() && d >= line.distances[j + 1]) ++j;
    samples.push_back({onLeg(line, j, d), d, -1});
  }
  const std::size_t last = line.vertices.size() - 1;
  samples.push_back({line.vertices[last], length, static_cast<int>(last)});
  return samples;
}

std::vector<SectionSample> samplesByStep(const Polyline& line, double step) {
  if (!(step > 0) || !std::isfinite(step)) {
    throw InputError("", 0,
                     "expected a step above 0 in map units, found " + messageNumber(step));
  }
  const double length = line.distances.back();
  // Compared before any count is formed, so that no quotient overflows.
  if (length / step > static_cast<double>(kMaxSectionSamples)) {
    throw InputError("", 0,
                     "a step of " + messageNumber(step) + " takes more than " +
                         std::to_string(kMaxSectionSamples) + " samples on a line of " +
                         messageNumber(length) + ": choose a longer step");
  }
  std::vector<double> distances;
  for (long long i = 1;; ++i) {
    const double d = step * static_cast<double>(i);
    if (d >= length) break;
    distances.push_back(d);
  }
  return mergeWithVertices(line, distances);
}

std::vector<Location> locationsOf(const std::vector<SectionSample>& samples) {
  std::vector<Location> at;
  at.reserve(samples.size());
  for (const SectionSample& s : samples) at.push_back(s.at);
  return at;
}

}  // namespace borehole
