// virtual-borehole PROJECT_FILE: reads the project and its grids and shows
// the column at the project's location in a window.
#include <GL/glut.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "project/get_projectFile.h"
#include "core/input_error.h"
#include "model/column.h"
#include "model/slice_reading.h"
#include "project/slice_table.h"
#include "render/gl/borehole_gl.h"

#include "progress_line.h"

namespace {

const char kUsage[] =
    "usage: virtual-borehole PROJECT_FILE\n"
    "\n"
    "Shows, in a window, the column of a stack of gridded surfaces at one map\n"
    "location: the project file lists the slices (a grid, a name and a colour\n"
    "each), then location X, location Y and the vertical scale. Closing the\n"
    "window ends the program. Options after PROJECT_FILE go to the window\n"
    "toolkit (-display, -geometry, ...).\n"
    "\n"
    "  -h, --help   print this help and exit\n"
    "  --version    print the version and exit\n";

void report(const char* kind, const std::string& message) {
  std::fprintf(stderr, "virtual-borehole: %s%s\n", kind, message.c_str());
}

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
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("virtual-borehole " BOREHOLE_VERSION);
    return 0;
  }

  // Program-wide for the display callback: read once here, then only read.
  static getProjectFile project;
  static SliceTable table;
  static std::vector<double> zValue;
  std::vector<SliceReading> readings;
  try {
    table = loadProject(argv[1], project);
    for (const InputWarning& w : table.warnings) report("warning: ", w.text());
    const Location at{table.prjParams[0], table.prjParams[1]};
    ReadBuffers buffers;
    ProgressLine progress(table.gridPaths);
    progress.attach(buffers);
    const Borehole borehole =
        readBorehole(table, 1, [at](std::size_t) { return at; }, Method::cell, buffers);
    progress.finish();
    const LocationColumn column = borehole.columnAt(at);
    if (!column.inside()) {
      throw InputError(table.projectPath, 0, borehole.outsideMessages(column, table)[0]);
    }
    for (const InputWarning& w : borehole.warnings) report("warning: ", w.text());
    readings = readingsOf(column, table.numberLayers);
    zValue = column.zValues();
  } catch (const InputError& e) {
    report("", e.what());
    return 1;
  }
  // The picture shows what the grids hold; what looks wrong in it is said.
  for (std::size_t k = 0; k < readings.size(); ++k) {
    if (readings[k].status == SliceStatus::blank) {
      report("warning: ", "slice " + std::to_string(k) + " '" + table.slName[k] +
                              "' (" + table.gridPaths[k] +
                              ") is blanked at the location; its value " +
                              messageNumber(zValue[k]) + " is drawn as it is");
    }
    if (readings[k].status == SliceStatus::crossing) {
      report("warning: ", "slice " + std::to_string(k + 1) + " '" + table.slName[k + 1] +
                              "' (" + messageNumber(zValue[k + 1]) + ") lies above slice " +
                              std::to_string(k) + " '" + table.slName[k] + "' (" +
                              messageNumber(zValue[k]) +
                              ") at the location: the surfaces cross");
    }
  }
  setBoreholeState(&table, &zValue);

  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
  glutInitWindowSize(200, 800);
  glutInitWindowPosition(100, 150);
  glutCreateWindow("Virtual Borehole");
  endWithTheWindow();
  glutDisplayFunc(showBorehole);
  myInit();
  glViewport(0, 0, 400, 800);
  glutMainLoop();
  return 0;
}
