// make_stack DIR SLICES COLUMNS ROWS: writes a benchmark stack of grids and
// DIR/stack.prj.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "stack_writer.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fputs("usage: make_stack DIR SLICES COLUMNS ROWS\n", stderr);
    return 2;
  }
  const int slices = std::atoi(argv[2]);
  const int cols = std::atoi(argv[3]);
  const int rows = std::atoi(argv[4]);
  if (slices < 1 || cols < 2 || rows < 2) {
    std::fputs("make_stack: need at least 1 slice and 2 x 2 nodes\n", stderr);
    return 2;
  }
  return borehole::writeStack(argv[1], slices, cols, rows) ? 0 : 1;
}
