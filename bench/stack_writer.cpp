/*
 * Writes a benchmark stack: one Surfer text grid per slice, each a DSAA header and then rows from
 * y = 0 upward, and then stack.prj naming them all. Slice k's values are its base 1000 - 80k plus
 * a wave of amplitude 40 and noise in [0, 1), so they stay inside the header's base ± 60. The
 * project text grows in memory and is written only once every slice has been.
 */
#include "stack_writer.h"

#include <cmath>
#include <cstdio>

namespace borehole {

bool writeStack(const std::string& dir, int slices, int cols, int rows) {
  const double xMax = 10000, yMax = 8000;
  unsigned state = 12345;
  // A fixed-seed linear congruential sequence that runs on across all slices, so the same
  // arguments give the same files.
  auto noise = [&state]() {
    state = state * 1103515245u + 12345u;
    return static_cast<double>((state >> 8) & 0xFFFF) / 65536.0;
  };
  std::string project = std::to_string(slices) + "\n";
  for (int k = 0; k < slices; ++k) {
    const std::string name = "slice" + std::to_string(k) + ".grd";
    const std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) {
      std::perror(path.c_str());
      return false;
    }
    const double base = 1000.0 - 80.0 * k;
    std::fprintf(f, "DSAA\n%d %d\n0 %g\n0 %g\n%f %f\n", cols, rows, xMax, yMax,
                 base - 60, base + 60);
    for (int i = 0; i < rows; ++i) {
      const double y = i * yMax / (rows - 1);
      for (int j = 0; j < cols; ++j) {
        const double x = j * xMax / (cols - 1);
        const double v = base + 40 * std::sin(x / 1500 + k) * std::cos(y / 1100) +
                         noise();
        // A line ends after every tenth value and at each row's end: 2000 columns give 200 lines a
        // row.
        std::fprintf(f, (j % 10 == 9 || j == cols - 1) ? "%.6f\n" : "%.6f ", v);
      }
    }
    std::fclose(f);
    project += std::to_string(k + 1) + " " + name + " Slice" + std::to_string(k) +
               " (" + std::to_string(40 + 20 * k % 216) + ",120,200)\n";
  }
  // The location: near the top edge, in the last rows of each file.
  project += "5000.5\n7990.25\n100\n";
  FILE* p = std::fopen((dir + "/stack.prj").c_str(), "w");
  if (p == nullptr) return false;
  std::fputs(project.c_str(), p);
  std::fclose(p);
  return true;
}

}  // namespace borehole
