// virtual-borehole [--allow-network] [--values elevation|depth] PROJECT_FILE:
// reads the project and its grids and shows the column at the project's
// location in a window.
#include <GL/glut.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/input_error.h"
#include "core/text_format.h"
#include "model/column.h"
#include "model/slice_reading.h"
#include "model/value_sense.h"
#include "project/project.h"
#include "render/gl/borehole_gl.h"

#include "progress_line.h"

namespace {

using namespace borehole;

const char kUsage[] =
    "usage: virtual-borehole [--allow-network] [--values elevation|depth] PROJECT_FILE\n"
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
    "  --values WORD    elevation (the default): the grids hold values that\n"
    "                   grow upward; depth: they hold depths that grow\n"
    "                   downward, and the column is drawn down from the first\n"
    "                   slice, each thickness the next value minus this one\n"
    "  -h, --help       print this help and exit\n"
    "  --version        print the version and exit\n";

void report(const char* kind, const std::string& message) {
  std::fprintf(stderr, "virtual-borehole: %s%s\n", kind, message.c_str());
}

// What the options before PROJECT_FILE ask for, and where it stands.
struct Arguments {
  int projectAt = 1;
  bool network = false;
  ValueSense sense = ValueSense::elevation;
};

// The options before PROJECT_FILE, in any order: --allow-network and
// --values WORD (or --values=WORD). Returns none after a word --values does
// not know, said on standard error with the usage.
std::optional<Arguments> parseArguments(int argc, char** argv) {
  Arguments arguments;
  for (int& i = arguments.projectAt; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::string_view word;
    if (arg == "--allow-network") {
      arguments.network = true;
      continue;
    }
    if (arg == "--values") {
      // Its word missing, no project is left either: the usage says so.
      if (++i == argc) break;
      word = argv[i];
    } else if (arg.substr(0, 9) == "--values=") {
      word = arg.substr(9);
    } else {
      break;
    }
    const std::optional<ValueSense> sense = valueSenseNamed(word);
    if (!sense) {
      report("", "--values: " + std::string(word) + " not in {" +
                     valueSenseName(ValueSense::elevation) + "," +
                     valueSenseName(ValueSense::depth) + "}");
      std::fputs(kUsage, stderr);
      return std::nullopt;
    }
    arguments.sense = *sense;
  }
  return arguments;
}

// The run's end when the arguments ask for no window: 2 without a project
// or after a bad option, 0 after --help or --version.
std::optional<int> answerArguments(int argc, char** argv,
                                   const std::optional<Arguments>& arguments) {
  if (!arguments) return 2;
  if (argc <= arguments->projectAt) {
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
void warnOfThePicture(const Project& project, const LocationColumn& column, ValueSense sense) {
  const std::vector<SliceReading> readings = readingsOf(column, sense);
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
  // Depths read as elevations cross at every band: one line says why.
  ThicknessSigns signs;
  signs.add(readings);
  if (sense == ValueSense::elevation && signs.seemDepths()) {
    report("warning: ", "every thickness at the location is negative: the grids seem to hold "
                        "depths; give --values depth before PROJECT_FILE");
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
  const std::optional<Arguments> arguments = parseArguments(argc, argv);
  if (const auto status = answerArguments(argc, argv, arguments)) return *status;
  try {
    const Project project = loadProject(argv[arguments->projectAt]);
    for (const InputWarning& w : project.warnings) report("warning: ", w.text());
    const LocationColumn column = readColumn(project, arguments->network);
    fillBoreholeState(project, column.zValues(), arguments->sense);
    warnOfThePicture(project, column, arguments->sense);
  } catch (const InputError& e) {
    report("", e.what());
    return 1;
  }
  showWindow(argc, argv);
  return 0;
}
