// Writes the example stack of examples/reservoir/ into the folder given:
// four IRAP binary surfaces of depths growing downward, on one lattice
// turned 30 degrees, over a gentle dome that thins toward the base.
// Usage: write_reservoir_example FOLDER
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "support/lattice_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_reservoir_example FOLDER\n");
    return 2;
  }
  borehole::LatticeLayout layout;
  layout.xori = 2000;
  layout.yori = 1000;
  layout.xinc = 50;
  layout.yinc = 50;
  layout.nx = 40;
  layout.ny = 30;
  layout.rotation = 30;
  // The dome's crest, in the grid's own axes, and its width.
  const double crestU = 975, crestV = 725, width = 500;
  const struct {
    const char* file;
    double depth, relief;
  } surfaces[] = {{"cap.gri", 1500, 60}, {"reservoir.gri", 1600, 50},
                  {"aquifer.gri", 1750, 35}, {"base.gri", 1900, 20}};
  for (const auto& s : surfaces) {
    const auto depth = [&](double u, double v) {
      const double r2 = (u - crestU) * (u - crestU) + (v - crestV) * (v - crestV);
      return s.depth + 0.03 * u + 0.02 * v - s.relief * std::exp(-r2 / (2 * width * width));
    };
    const std::string path = std::string(argv[1]) + "/" + s.file;
    std::ofstream out(path, std::ios::binary);
    out << borehole::irapBinaryOf(layout, depth);
    if (!out) {
      std::fprintf(stderr, "write_reservoir_example: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
