// A cross-section's line on the map and the samples taken along it: where
// the stack is read, and how far along the line each reading lies.
#pragma once

#include <string>
#include <vector>

#include "model/column/cell_rule.h"

namespace borehole {

// A polyline of at least two vertices, no two consecutive ones equal, of a
// finite length above 0. distances[j] is the length along the line from
// vertex 0 to vertex j (distances[0] == 0, the last one the whole length).
struct Polyline {
  std::vector<Location> vertices;
  std::vector<double> distances;
};

// The line through points, in the order given, consecutive duplicates
// dropped. Refuses, as InputError("", 0, ...) for the caller to name the
// input: fewer than two points, a line whose points are all one, a length
// that is not finite.
Polyline polylineOf(const std::vector<Location>& points);

// A point where the stack is read: its map location, its length along the
// line from the start, and the vertex it stands on (-1 for none).
struct SectionSample {
  Location at;
  double distance = 0;
  int vertex = -1;
};

// The most samples a section takes, vertices aside, so that a tiny step on a
// long line is refused instead of exhausting memory.
constexpr long long kMaxSectionSamples = 100000;

// count samples evenly spaced over the whole length, both ends included,
// and every vertex. Sorted by distance, without duplicates: a sample that
// falls on a vertex (within a billionth of the length) is that vertex.
// Refuses, as InputError("", 0, ...), a count below 2 or above
// kMaxSectionSamples.
std::vector<SectionSample> samplesByCount(const Polyline& line, long long count);

// count samples evenly spaced over the whole length, both ends included,
// and no other vertex: for a line of more vertices than a picture has
// room for, such as a well's trace of a sample a metre. Refuses as
// samplesByCount does.
std::vector<SectionSample> evenSamples(const Polyline& line, long long count);

// A sample every step map units from the start (at step * i, not a running
// sum), the end, and every vertex; sorted and merged as samplesByCount does.
// Refuses, as InputError("", 0, ...), a step that is not a finite
// number above 0, and one that would take more than kMaxSectionSamples.
std::vector<SectionSample> samplesByStep(const Polyline& line, double step);

// The samples' map locations, in order: what the extraction takes.
std::vector<Location> locationsOf(const std::vector<SectionSample>& samples);

}  // namespace borehole
