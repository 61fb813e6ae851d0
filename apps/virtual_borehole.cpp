// virtual-borehole PROJECT_FILE: reads the project and its grids and shows
// the column at the project's location.
#include <cstdio>
#include <cstring>

#include "input/get_grid.h"
#include "input/get_projectFile.h"
#include "input/input_error.h"
#include "model/column.h"
#include "model/slice_table.h"

namespace {

const char kUsage[] =
    "usage: virtual-borehole PROJECT_FILE\n"
    "Shows the column of a stack of gridded surfaces at one map location,\n"
    "as the project file lists them: slices with a grid, a name and a\n"
    "colour, then location X, location Y and the vertical scale.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace borehole;
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 ||
                    std::strcmp(argv[1], "--help") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  try {
    getProjectFile project;
    const SliceTable table = loadProject(argv[1], project);
    std::printf("read %s: %d slices at (%g, %g)\n", argv[1],
                table.numberLayers, table.prjParams[0], table.prjParams[1]);
  } catch (const InputError& e) {
    std::fprintf(stderr, "virtual-borehole: %s\n", e.what());
    return 1;
  }
  return 0;
}
