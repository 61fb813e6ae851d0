// scan_grids LOCATIONS GRID...: streams each grid for the corner nodes of
// LOCATIONS benchmark locations (corner_nodes.h) through one set of
// buffers, as the extraction does, and prints the sum of the values read:
// the scan alone, for its time and its peak memory.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "corner_nodes.h"
#include "grid/surfer_text/surfer_text.h"
#include "core/input_error.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: scan_grids LOCATIONS GRID...\n", stderr);
    return 2;
  }
  const int locations = std::atoi(argv[1]);
  borehole::ReadBuffers buffers;
  std::vector<borehole::NodeValue> out;
  double sum = 0;
  try {
    for (int k = 2; k < argc; ++k) {
      auto source = borehole::openSurferText(borehole::GridFile::open(argv[k]), buffers);
      const borehole::GridLattice& lattice = source->lattice();
      source->readNodes(borehole::cornerNodes(locations, lattice.ncols, lattice.nrows), out);
      for (const borehole::NodeValue& v : out) sum += v.value;
    }
  } catch (const borehole::InputError& e) {
    std::fprintf(stderr, "scan_grids: %s\n", e.what());
    return 1;
  }
  std::printf("%.6f\n", sum);
  return 0;
}
