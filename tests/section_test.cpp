/*
 * Tests how an along-text becomes a measured polyline, how that polyline is cut into section
 * samples, and what the plane fixtures read at those samples. parseAlong and polylineOf start
 * every chain. A sampling function, by count, even spacing or step, turns the polyline into
 * SectionSample values that carry a distance and an optional vertex index. PlaneStack then reads
 * each sample's column through readBorehole and readingsOf. Refusal cases pin the exact messages
 * for bad text, for lines of zero or overflowing length and for counts or steps outside the
 * allowed range.
 */
#include "model/section/section.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/expect_refusal.h"
#include "project/get_projectFile.h"
#include "model/column/column.h"
#include "sites/along.h"
#include "model/column/slice_reading.h"

namespace borehole {
namespace {

// A 3-4-5 leg up, then 4 down: vertices at distances 0, 5 and 9.
const std::vector<Location> kBend = {{0, 0}, {3, 4}, {3, 0}};

TEST(Along, ReadsPointsAndTheirDistances) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<Location> vertices;
    std::vector<double> distances;
  };
  // Vertex coordinates must match exactly. Distances are running sums of leg lengths, 5 then 5 + 4
  // = 9 on the bend. Only consecutive repeats are dropped, so a return to the start adds a leg of
  // 5.
  const Case cases[] = {
      {"one leg", "0,0:300,400", {{0, 0}, {300, 400}}, {0, 500}},
      {"a bend", "0,0:3,4:3,0", kBend, {0, 5, 9}},
      {"consecutive duplicates dropped", "0,0:0,0:3,4:3,4:3,4:3,0", kBend, {0, 5, 9}},
      {"a return to the start is a leg", "0,0:3,4:0,0", {{0, 0}, {3, 4}, {0, 0}}, {0, 5, 10}},
      {"blanks around the numbers", " -1 , 2 :2,-2 ", {{-1, 2}, {2, -2}}, {0, 5}},
      {"exponents and signs", "+1e2,0:-2e2,4e2", {{100, 0}, {-200, 400}}, {0, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Polyline line = polylineOf(parseAlong(c.text));
    ASSERT_EQ(line.vertices.size(), c.vertices.size());
    for (std::size_t j = 0; j < c.vertices.size(); ++j) {
      EXPECT_EQ(line.vertices[j].x, c.vertices[j].x);
      EXPECT_EQ(line.vertices[j].y, c.vertices[j].y);
      EXPECT_DOUBLE_EQ(line.distances[j], c.distances[j]);
    }
  }
}

TEST(Along, RefusesWhatIsNotALineOfLength) {
  // Points are numbered from 1 in the messages. A text whose points all coincide is refused for
  // zero length rather than for having one point, and two finite points 2e308 apart are refused
  // because their distance is not finite.
  const RefusalCase cases[] = {
      {"nothing", "", 0, "expected point 1 as X,Y, found nothing"},
      {"one point", "1,2", 0, "expected at least two points as X1,Y1:X2,Y2, found 1"},
      {"a trailing colon", "1,2:", 0, "expected point 2 as X,Y, found nothing"},
      {"two colons", "1,2::3,4", 0, "expected point 2 as X,Y, found nothing"},
      {"a word", "1,2:abc", 0, "expected point 2 as X,Y, found 'abc'"},
      {"one number", "1,2:3,4:5", 0, "expected point 3 as X,Y, found '5'"},
      {"three numbers", "1,2:3,4,5", 0, "expected point 2 as X,Y, found '3,4,5'"},
      {"not finite", "1,2:1e400,0", 0, "expected point 2 as X,Y, found '1e400,0'"},
      {"a semicolon", "1,2;3,4", 0, "expected point 1 as X,Y, found '1,2;3,4'"},
      {"all one point", "1,2:1,2:1,2", 0, "the line has zero length: every point is (1, 2)"},
      {"too long to measure", "-1e308,0:1e308,0", 0,
       "the line's length is not a finite number: its points lie too far apart"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Either call may be the one that refuses, so both sit inside the lambda.
    expectRefusal([&] { polylineOf(parseAlong(c.text)); }, "", c.line, c.message);
  }
}

// rule is a double so that one table type serves both the count tests, which cast it to long long,
// and the step tests, which pass it as it is.
struct SampleCase {
  const char* what;
  std::vector<Location> line;
  double rule;  // the count or the step
  std::vector<double> distances;
  std::vector<int> vertices;  // the vertex each sample stands on, -1 for none
};

// Distances must agree within 1e-12, and a sample marked on a vertex must also carry that vertex's
// coordinates exactly, looked up by index in c.line.
void expectSamples(const SampleCase& c, const std::vector<SectionSample>& samples) {
  ASSERT_EQ(samples.size(), c.distances.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(samples[i].distance, c.distances[i], 1e-12);
    EXPECT_EQ(samples[i].vertex, c.vertices[i]);
    if (samples[i].vertex >= 0) {
      // A vertex is taken as written, never recomputed along a leg.
      const Location v = c.line[static_cast<std::size_t>(samples[i].vertex)];
      EXPECT_EQ(samples[i].at.x, v.x);
      EXPECT_EQ(samples[i].at.y, v.y);
    }
  }
}

TEST(Samples, ByCountSpreadEvenlyWithBothEndsAndEveryVertex) {
  // A count of N puts N - 1 equal intervals between the ends and adds each interior vertex as an
  // extra sample, so kBend with 4 gives 0, 3, 6 and 9 plus 5, five samples in all. A sample
  // already lying on a vertex takes that vertex's index instead of adding one.
  const SampleCase cases[] = {
      {"one leg in fifths",
       {{0, 0}, {300, 400}},
       6,
       {0, 100, 200, 300, 400, 500},
       {0, -1, -1, -1, -1, 1}},
      {"two samples are the ends", {{0, 0}, {300, 400}}, 2, {0, 500}, {0, 1}},
      {"the bend is a sample of its own", kBend, 4, {0, 3, 5, 6, 9}, {0, -1, 1, -1, 2}},
      {"a sample on the bend is the vertex, once",
       kBend,
       10,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       {0, -1, -1, -1, -1, 1, -1, -1, -1, 2}},
      // 0.1 + 0.2 is 0.30000000000000004, a third of it lies an ulp off 0.1.
      {"a sample a rounding away from a vertex is the vertex",
       {{0, 0}, {0.1, 0}, {0.3, 0}},
       4,
       {0, 0.1, 0.2, 0.3},
       {0, 1, -1, 2}},
  };
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.what);
    expectSamples(c, samplesByCount(polylineOf(c.line), static_cast<long long>(c.rule)));
  }
}

TEST(Samples, EvenlySpacedWithBothEndsAndNoOtherVertex) {
  // The same equal spacing without vertices: the bend at distance 5 is neither added nor marked,
  // and only the two ends carry vertex indices.
  const SampleCase cases[] = {
      {"the bend is no sample", kBend, 4, {0, 3, 6, 9}, {0, -1, -1, 2}},
      {"a sample on the bend is on the leg after it", kBend, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       {0, -1, -1, -1, -1, -1, -1, -1, -1, 2}},
  };
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.what);
    expectSamples(c, evenSamples(polylineOf(c.line), static_cast<long long>(c.rule)));
  }
  // The count must still lie from 2 to 100000.
  expectRefusal([] { evenSamples(polylineOf(kBend), 1); }, "", 0,
                "expected a count of samples from 2 to 100000, found 1");
}

TEST(Samples, ByStepFromTheStartWithTheEndAndEveryVertex) {
  // Samples fall at whole multiples of the step from 0, and every vertex and the end are added, so
  // step 2 gives 0, 2, 4, 6 and 8 plus the bend at 5 and the end at 9. A multiple that equals a
  // vertex or the end appears once.
  const SampleCase cases[] = {
      {"step 2 over 9", kBend, 2, {0, 2, 4, 5, 6, 8, 9}, {0, -1, -1, 1, -1, -1, 2}},
      {"step 3 over 9: the last step lands on the end",
       kBend,
       3,
       {0, 3, 5, 6, 9},
       {0, -1, 1, -1, 2}},
      {"step 4.5: the end is not doubled", kBend, 4.5, {0, 4.5, 5, 9}, {0, -1, 1, 2}},
      {"a step past the end leaves the vertices", kBend, 100, {0, 5, 9}, {0, 1, 2}},
      {"tenths of a unit",
       {{0, 0}, {1, 0}},
       0.1,
       {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1},
       {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1}},
  };
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.what);
    expectSamples(c, samplesByStep(polylineOf(c.line), c.rule));
  }
  // Regression: a running sum of 0.1 drifts by 1e-10 over 10000 steps.
  const auto tenths = samplesByStep(polylineOf({{0, 0}, {1000, 0}}), 0.1);
  // 1000 / 0.1 is 10000 intervals, so there are 10001 samples with both ends.
  ASSERT_EQ(tenths.size(), 10001u);
  EXPECT_NEAR(tenths[9999].distance, 999.9, 1e-12);
  EXPECT_NEAR(tenths[9999].at.x, 999.9, 1e-12);
}

TEST(Samples, LieOnTheLegThatHoldsTheirDistance) {
  // Along 0,0 -> 3,4 -> 3,0: distance 3 is 3/5 up the first leg, 6 one unit
  // down the second, 7.5 two and a half down it.
  const auto samples = samplesByStep(polylineOf(kBend), 1.5);
  struct Case {
    std::size_t index;
    double distance, x, y;
  };
  // Index 4, at distance 5, is the bend itself, (3, 4).
  const Case cases[] = {
      {2, 3, 1.8, 2.4}, {4, 5, 3, 4}, {5, 6, 3, 3}, {6, 7.5, 3, 1.5}, {7, 9, 3, 0}};
  ASSERT_EQ(samples.size(), 8u);  // 0 1.5 3 4.5 5 6 7.5 9
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    EXPECT_DOUBLE_EQ(samples[c.index].distance, c.distance);
    EXPECT_NEAR(samples[c.index].at.x, c.x, 1e-12);
    EXPECT_NEAR(samples[c.index].at.y, c.y, 1e-12);
  }
}

TEST(Samples, RefuseACountOrStepThatMakesNoSection) {
  const Polyline line = polylineOf(kBend);
  struct Case {
    const char* what;
    long long count;
    const char* message;
  };
  // Each count outside 2 to 100000 gives the same message, quoting the count given.
  const Case counts[] = {
      {"one", 1, "expected a count of samples from 2 to 100000, found 1"},
      {"zero", 0, "expected a count of samples from 2 to 100000, found 0"},
      {"negative", -3, "expected a count of samples from 2 to 100000, found -3"},
      {"beyond the most", 100001, "expected a count of samples from 2 to 100000, found 100001"},
  };
  for (const Case& c : counts) {
    SCOPED_TRACE(c.what);
    expectRefusal([&] { samplesByCount(line, c.count); }, "", 0, c.message);
  }
  struct StepCase {
    const char* what;
    double step;
    const char* message;
  };
  // A step must be finite and above 0, and the line may not need more than 100000 steps of it: 9 /
  // 1e-6 is 9000000. The messages print numbers as 1e-06, nan and inf.
  const StepCase steps[] = {
      {"zero", 0, "expected a step above 0 in map units, found 0"},
      {"negative", -2, "expected a step above 0 in map units, found -2"},
      {"not a number", NAN, "expected a step above 0 in map units, found nan"},
      {"infinite", INFINITY, "expected a step above 0 in map units, found inf"},
      {"too fine for the line", 1e-6,
       "a step of 1e-06 takes more than 100000 samples on a line of 9: choose a longer step"},
  };
  for (const StepCase& c : steps) {
    SCOPED_TRACE(c.what);
    expectRefusal([&] { samplesByStep(line, c.step); }, "", 0, c.message);
  }
  // The count's quotient would overflow to infinity.
  expectRefusal(
      [&] {
        // 1e300 / 1e-300 is larger than any double, yet the refusal is the same as for a step that
        // is merely too fine.
        samplesByStep(polylineOf({{0, 0}, {1e300, 0}}), 1e-300);
      },
      "", 0,
      "a step of 1e-300 takes more than 100000 samples on a line of 1e+300: choose a "
      "longer step");
  // The most steps there may be, and the end.
  EXPECT_EQ(samplesByStep(polylineOf({{0, 0}, {100000, 0}}), 1).size(), 100001u);
}

// The plane fixtures: over nodes 0, 100 ... 400 by 0, 100, 200 (cells of
// 80 x 200/3), Top = 100 + 0.1x + 0.05y, Middle = 60 + 0.05x - 0.1y and
// Base = 10 - 0.05x + 0.1y; planes_blanked.prj blanks Middle's node at
// (200, 100).
struct PlaneStack {
  // Loads the fixture once; every readingsAlong call reads from this table.
  explicit PlaneStack(const char* path) : table(loadProject(path)) {}
  // Reads one column per sample, in sample order, so the outer index of the result matches the
  // sample index.
  std::vector<std::vector<SliceReading>> readingsAlong(const std::vector<SectionSample>& samples,
                                                       Method method) {
    const std::vector<Location> at = locationsOf(samples);
    const Borehole b = readBorehole(table, at, method);
    std::vector<std::vector<SliceReading>> readings;
    for (const Location& l : at) readings.push_back(readingsOf(b.columnAt(l)));
    return readings;
  }
  Project table;
};

// values[i][k]: slice k at sample i; NAN where it has none.
void expectValues(const std::vector<std::vector<SliceReading>>& readings,
                  const std::vector<std::vector<double>>& values) {
  ASSERT_EQ(readings.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Only the slices listed for a sample are checked.
    for (std::size_t k = 0; k < values[i].size(); ++k) {
      SCOPED_TRACE("sample " + std::to_string(i) + ", slice " + std::to_string(k));
      if (std::isnan(values[i][k])) {
        EXPECT_FALSE(readings[i][k].value.has_value());
      } else {
        ASSERT_TRUE(readings[i][k].value.has_value());
        EXPECT_NEAR(*readings[i][k].value, values[i][k], 1e-9);
      }
    }
  }
}

TEST(SectionValues, FollowThePlanesByEitherMethod) {
  PlaneStack stack("section/planes.prj");
  // (20, 40) to (380, 160) in thirds: (20, 40), (140, 80), (260, 120), (380, 160).
  const auto samples = samplesByCount(polylineOf(parseAlong("20,40:380,160")), 4);
  // Four samples make three equal intervals, and a single leg has no interior vertex to add.
  ASSERT_EQ(samples.size(), 4u);
  const double third = 120 * std::sqrt(10.0) / 3;  // the length is 120 * sqrt(10)
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(samples[i].distance, third * static_cast<double>(i), 1e-9);
  }
  // Bilinear is exact on a plane.
  expectValues(stack.readingsAlong(samples, Method::bilinear),
               {{104, 57, 13}, {118, 59, 11}, {132, 61, 9}, {146, 63, 7}});
  // Cell: the nodes (0, 0), (100, 100), (300, 100) and (400, 200).
  expectValues(stack.readingsAlong(samples, Method::cell),
               {{100, 60, 10}, {115, 55, 15}, {135, 65, 5}, {150, 60, 10}});
}

TEST(SectionValues, ABlankedNodeBlanksTheSamplesThatUseIt) {
  PlaneStack stack("section/planes_blanked.prj");
  // Along Y = 100 every 50: the cell rule meets node (200, 100) at X = 200
  // only; bilinear wherever it is a corner, X = 100 ... 250.
  const auto samples = samplesByStep(polylineOf(parseAlong("0,100:400,100")), 50);
  // X runs from 0 to 400 by 50.
  ASSERT_EQ(samples.size(), 9u);
  const double blank = NAN;
  // Neighbouring samples share a node in pairs, so the values repeat; for example sample 2 at X
  // 100 reads node (100, 100), Top = 100 + 10 + 5 = 115. Only sample 4, at X 200, reads the
  // blanked node.
  expectValues(stack.readingsAlong(samples, Method::cell), {{105, 50, 20},
                                                            {105, 50, 20},
                                                            {115, 55, 15},
                                                            {115, 55, 15},
                                                            {125, blank, 10},
                                                            {135, 65, 5},
                                                            {135, 65, 5},
                                                            {145, 70, 0},
                                                            {145, 70, 0}});
  // Between nodes the values change linearly, so Top rises by 5 per sample, while Middle is blank
  // at samples 2 to 5.
  const auto bilinear = stack.readingsAlong(samples, Method::bilinear);
  expectValues(bilinear, {{105, 50, 20},
                          {110, 52.5, 17.5},
                          {115, blank, 15},
                          {120, blank, 12.5},
                          {125, blank, 10},
                          {130, blank, 7.5},
                          {135, 65, 5},
                          {140, 67.5, 2.5},
                          {145, 70, 0}});
  // The missing value carries status blank, which is distinct from the outside status checked in
  // the next test.
  EXPECT_EQ(bilinear[3][1].status, SliceStatus::blank);
}

TEST(SectionValues, AStretchOutsideTheGridReadsOutside) {
  PlaneStack stack("section/planes.prj");
  // Out along Y = 50 to X = 600, up to Y = 150 and back: X = 500 and 600
  // lie beyond the grid's last column (X 400).
  const auto samples = samplesByStep(polylineOf(parseAlong("0,50:600,50:600,150:0,150")), 100);
  // The route is 600 + 100 + 600 = 1300 long, so steps of 100 give 14 samples, and both corners
  // fall on multiples of the step.
  ASSERT_EQ(samples.size(), 14u);
  const auto readings = stack.readingsAlong(samples, Method::cell);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    SCOPED_TRACE(i);
    // Samples 5 to 8 are distances 500 to 800, that is (500, 50), (600, 50), (600, 150) and (500,
    // 150), all past X 400; sample 4 at (400, 50) is still on the grid.
    const bool outside = i >= 5 && i <= 8;
    EXPECT_EQ(readings[i][0].status, outside ? SliceStatus::outside : SliceStatus::ok);
  }
  // Distance 900 is (400, 150): the cell of node (400, 200).
  EXPECT_DOUBLE_EQ(samples[9].distance, 900);
  // At node (400, 200), Top = 100 + 40 + 10 = 150 and Base = 10 - 20 + 20 = 10.
  EXPECT_DOUBLE_EQ(*readings[9][0].value, 150);
  EXPECT_DOUBLE_EQ(*readings[9][2].value, 10);
}

}  // namespace
}  // namespace borehole
