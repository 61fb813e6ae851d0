// virtual-borehole PROJECT_FILE: reads the project and its grids and shows
// the column at the project's location in a window.
#include <GL/glut.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/input_error.h"
#include "core/text_format.h"
#include "model/column.h"
#include "model/slice_reading.h"
#include "project/project.h"
#include "render/gl/borehole_gl.h"

#include "progress_line.h"

namespace {

using namespace borehole;

const char kUsage[] =
    "usage: virtual-borehole [--allow-network] PROJECT_FILE\n"
    "\n"
    "Shows, in a window, the column of a stack of gridded surfaces at one map\n"
    "location: the project file lists the slices (a grid, a name and a colour\n"
    "each), then location X, location Y and the vertical scale. Closing the\n"
    "window ends the program. Options after PROJECT_FILE go to the window\n"
    "toolkit (-display, -geometry, ...).\n"
    "\n"
    "  --allow-network  let grid paths name GDAL's network file systems\n"
    "                   (/vsicurl/, /vsis3/, ...), for grids kept on web or\n"
    "                   object storage; without it only local files are read,\n"
    "                   and GDAL makes no request\n"
    "  -h, --help       print this help and exit\n"
    "  --version        print the version and exit\n";

void report(const char* kind, const std::string& message) {
  std::fprintf(stderr, "virtual-borehole: %s%s\n", kind, message.c_str());
}

// Where PROJECT_FILE stands: after --allow-network, when it is given.
int projectArgument(int argc, char** argv) {
  return argc > 1 && std::strcmp(argv[1], "--allow-network") == 0 ? 2 : 1;
}

// The run's end when the arguments ask for no window: 2 without a project,
// 0 after --help or --version.
std::optional<int> answerArguments(int argc, char** argv) {
  if (argc <= projectArgument(argc, argv)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("virtual-borehole " BOREHOLE_VERSION);
    return 0;
  }
  return std::nullopt;
}

// The column at the project's location, by the window's rule. Throws
// InputError for what the grids refuse, and for a location that some
// slice's grid does not hold: the window draws only whole columns.
LocationColumn readColumn(const Project& project, bool network) {
  const Location at = project.location;
  const Borehole borehole =
      readGrids(project, 1, [at](std::size_t) { return at; }, Method::cell, network);
  const LocationColumn column = borehole.columnAt(at);
  if (isOutside(column)) {
    throw InputError(project.path, 0, borehole.outsideMessages(column, project)[0]);
  }
  for (const InputWarning& w : borehole.warnings) report("warning: ", w.text());
  return column;
}

// The picture shows what the grids hold; what looks wrong in it is said.
void warnOfThePicture(const Project& project, const LocationColumn& column) {
  const std::vector<SliceReading> readings = readingsOf(column);
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const int k = static_cast<int>(i);
    const double z = column.slices[i].value;
    if (readings[i].status == SliceStatus::blank) {
      report("warning: ", sliceName(project, k) + " (" + project.slice(k).gridPath +
                              ") is blanked at the location; its value " + messageNumber(z) +
                              " is drawn as it is");
    }
    if (readings[i].status == SliceStatus::crossing) {
      report("warning: ", sliceName(project, k + 1) + " (" +
                              messageNumber(column.slices[i + 1].value) + ") lies above " +
                              sliceName(project, k) + " (" + messageNumber(z) +
                              ") at the location: the surfaces cross");
    }
  }
}

// The window of the column, as the toolkit shows it until it is closed.
void showWindow(int& argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
  glutInitWindowSize(200, 800);
  glutInitWindowPosition(100, 150);
  glutCreateWindow("Virtual Borehole");
  endWithTheWindow();
  glutDisplayFunc(showBorehole);
  myInit();
  // Without a reshape callback the toolkit sets the viewport to the whole
  // window before the first display, so this one is replaced at once; the
  // drawing relies on the viewport being the whole window.
  glViewport(0, 0, 400, 800);
  glutMainLoop();
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = answerArguments(argc, argv)) return *status;
  const int projectAt = projectArgument(argc, argv);
  try {
    const Project project = loadProject(argv[projectAt]);
    for (const InputWarning& w : project.warnings) report("warning: ", w.text());
    const LocationColumn column = readColumn(project, projectAt == 2);
    fillBoreholeState(project, column.zValues());
    warnOfThePicture(project, column);
  } catch (const InputError& e) {
    report("", e.what());
    return 1;
  }
  showWindow(argc, argv);
  return 0;
}
