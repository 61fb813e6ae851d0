// Both programs end to end on a grid given as a FIFO, which can be read
// once only, in runs that read their grids more than once: the log's long
// list, taken in parts, and the viewer's map.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/fed_fifo.h"
#include "support/run_program.h"
#include "support/temp_file.h"

namespace borehole {
namespace {

// 3 x 2 nodes over X 0 ... 20, Y 100 ... 110: node k holds k + 1.
const char kGrid[] = "DSAA\n3 2\n0 20\n100 110\n1 6\n1 2 3\n4 5 6\n";

std::string projectOf(const std::string& grid) {
  return "1\n1 " + grid + " Top (1,2,3)\n0\n100\n1\n";
}

// Location i lies on node i % 6: X by its column, Y by its row.
std::string listOf(int count) {
  std::string list;
  for (int i = 0; i < count; ++i) {
    const int node = i % 6;
    list += std::to_string(node % 3 * 10) + "," + std::to_string(100 + node / 3 * 10) + "\n";
  }
  return list;
}

// How many CSV records read the value of their location's node; the
// records are counted in all.
int recordsRight(const std::string& csv, int& records) {
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);  // the header
  int right = 0;
  records = 0;
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::istringstream row(line);
    for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
    // x,y,column,row,node,slice,name,value
    if (fields.size() > 7 && fields[7] == std::to_string(records % 6 + 1)) ++right;
    ++records;
  }
  return right;
}

// Regression: every part of a long list after the first opened the FIFO
// again, found it empty, and the run failed with the records of the first
// part written ("the file ends before the header line").
TEST(PipedGrid, ALongListOnAFifoGridWritesEveryRecordRight) {
  // One slice takes 12 MiB / (4 * (9 + 37)) = 68385 locations a part: two
  // parts.
  constexpr int kLocations = 70000;
  const TempFile list(listOf(kLocations));
  for (const bool toFile : {false, true}) {
    SCOPED_TRACE(toFile ? "-o FILE" : "standard output");
    FedFifo fifo(kGrid);
    const TempFile project(projectOf(fifo.path()), ".prj");
    const TempFile out("old\n", ".csv");
    std::vector<std::string> args = {project.path(), "--locations", list.path(), "--format",
                                     "csv"};
    if (toFile) args.insert(args.end(), {"-o", out.path()});
    const RunResult run = runProgram(BOREHOLE_LOG, args, BOREHOLE_TEST_DATA, 60);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, "");
    int records = 0;
    EXPECT_EQ(recordsRight(toFile ? fileContent(out.path()) : run.out, records), kLocations);
    EXPECT_EQ(records, kLocations);
    if (toFile) {
      EXPECT_EQ(run.out, "");
    }
  }
}

#ifdef BOREHOLE_VIEWER
// Regression: the map read slice 0's grid again after the column, found
// the FIFO empty, and the viewer would not start. Without a display, a
// viewer that read everything fails on the window alone.
TEST(PipedGrid, TheViewerWithItsMapOnAFifoGridGetsAsFarAsItsWindow) {
  FedFifo fifo(kGrid);
  const TempFile project(projectOf(fifo.path()), ".prj");
  const RunResult run =
      runProgram(BOREHOLE_VIEWER, {"--map", project.path()}, BOREHOLE_TEST_DATA, 30);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err.find("virtual-borehole: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("failed to open display"), std::string::npos) << run.err;
}
#endif

}  // namespace
}  // namespace borehole
