// virtual-borehole [--allow-network] [--map] [--values elevation|depth]
// [--wells FILE... [--heads FILE]] PROJECT_FILE: reads the project and its grids and shows
// the column at the project's location in a window, and with --map slice
// 0's surface in a second window, where a click moves the location.
#include <GL/glut.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/input_error.h"
#include "core/lattice.h"
#include "core/text_format.h"
#include "core/value_sense.h"
#include "frame/frame.h"
#include "frame/map_frame.h"
#include "frame/map_wells.h"
#include "grid/held_grids.h"
#include "grid/read_buffers.h"
#include "model/column/column.h"
#include "model/column/slice_reading.h"
#include "model/section/surface_map.h"
#include "model/wells/well_picks.h"
#include "project/project.h"
#include "render/gl/borehole_gl.h"
#include "render/gl/map_gl.h"
#include "sites/well_path.h"

#include "progress_line.h"

namespace {

using namespace borehole;

const char kUsage[] =
    "usage: virtual-borehole [--allow-network] [--map] [--values elevation|depth] PROJECT_FILE\n"
    "       virtual-borehole --map --wells FILE... [--heads FILE] [OPTION...] PROJECT_FILE\n"
    "\n"
    "Shows, in a window, the column of a stack of gridded surfaces at one map\n"
    "location: the project file lists the slices (a grid, a name and a colour\n"
    "each), then location X, location Y and the vertical scale. The arrow keys\n"
    "move the location north, south, east and west by the first slice's node\n"
    "spacing (Shift: ten nodes), PageUp and PageDown halve and double the\n"
    "vertical scale; q, Escape or closing a\n"
    "window ends the program. Options after PROJECT_FILE go to the window\n"
    "toolkit (-display, -geometry, ...).\n"
    "\n"
    "  --allow-network  let grid paths name GDAL's network file systems\n"
    "                   (/vsicurl/, /vsis3/, ...), for grids kept on web or\n"
    "                   object storage; without it only local files are read,\n"
    "                   and GDAL makes no request\n"
    "  --map            also show the first slice's surface from above in a\n"
    "                   window of its own, the location marked with a cross;\n"
    "                   a left click there moves the location to the point\n"
    "                   under the pointer\n"
    "  --wells FILE...  with --map: draw each well of the well files on the map,\n"
    "                   its name at its head and a dot at each pick of the\n"
    "                   first slice, where a click reads the column\n"
    "  --heads FILE     with --wells: the heads of the wells of survey tables\n"
    "                   (columns well, x, y, kb)\n"
    "  --values WORD    elevation: the grids hold values that grow upward;\n"
    "                   depth: they hold depths that grow downward, and the\n"
    "                   column is drawn down from the first slice, each\n"
    "                   thickness the next value minus this one; without it,\n"
    "                   as the project's values line declares, else elevation\n"
    "  -h, --help       print this help and exit\n"
    "  --version        print the version and exit\n";

void report(const char* kind, const std::string& message) {
  std::fprintf(stderr, "virtual-borehole: %s%s\n", kind, message.c_str());
}

// What the options before PROJECT_FILE ask for, and where it stands.
struct Arguments {
  int projectAt = 1;
  bool network = false;
  bool map = false;
  std::optional<ValueSense> sense;  // --values; else the project's (senseOf)
  std::vector<std::string> wells;   // --wells
  std::string heads;                // --heads: of the wells of survey tables
};

// The files after --wells at i, up to the next option: the last of them is
// PROJECT_FILE when no option of the program's own (--...) follows them.
// Leaves i at the last argument taken.
void takeWells(int argc, char** argv, int& i, std::vector<std::string>& wells) {
  int end = i + 1;
  while (end < argc && argv[end][0] != '-') ++end;
  const bool ownOption = end < argc && argv[end][1] == '-';
  const int last = ownOption ? end : end - 1;
  for (int k = i + 1; k < last; ++k) wells.emplace_back(argv[k]);
  i = last - 1;
}

// The options before PROJECT_FILE, in any order: --allow-network, --map and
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
    if (arg == "--map") {
      arguments.map = true;
      continue;
    }
    if (arg == "--heads") {
      // Its file missing, no project is left either: the usage says so.
      if (++i == argc) break;
      arguments.heads = argv[i];
      continue;
    }
    if (arg == "--wells") {
      const std::size_t had = arguments.wells.size();
      takeWells(argc, argv, i, arguments.wells);
      if (arguments.wells.size() == had) {
        report("", "--wells: give one well file or more before PROJECT_FILE");
        std::fputs(kUsage, stderr);
        return std::nullopt;
      }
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
  if (!arguments.heads.empty() && arguments.wells.empty()) {
    report("", "--heads gives the heads of the wells of survey tables: give --wells too");
    std::fputs(kUsage, stderr);
    return std::nullopt;
  }
  if (!arguments.wells.empty() && !arguments.map) {
    report("", "--wells draws the wells on the map: give --map too");
    std::fputs(kUsage, stderr);
    return std::nullopt;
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

// The column at a location, by the window's rule, and slice 0's lattice,
// along which the arrow keys move.
struct WindowColumn {
  LocationColumn column;
  GridLattice grid;
};

// The column at at, the grids that are no regular files read through held.
// Throws InputError for what the grids refuse, and for a location that some
// slice's grid does not hold: the window draws only whole columns.
WindowColumn readColumn(const Project& project, Location at, bool network,
                        const std::shared_ptr<HeldGrids>& held) {
  const Borehole borehole =
      readGrids(project, 1, [at](std::size_t) { return at; }, Method::cell, network, held);
  const LocationColumn column = borehole.columnAt(at);
  if (isOutside(column)) {
    throw InputError(project.path, 0, borehole.outsideMessages(column, project)[0]);
  }
  for (const InputWarning& w : borehole.warnings) report("warning: ", w.text());
  return {column, borehole.slices[0].lattice};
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
                              " is drawn as a gap");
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
    report("warning: ", std::string("every thickness at the location is negative: ") +
                            kSeemDepths + " before PROJECT_FILE");
  }
}

// The values a key's move draws at at, read as at the start, with the same
// warnings; none, said on standard error, where the column cannot be drawn
// there, and the window stays where it was.
std::optional<std::vector<double>> columnForMove(const Project& project, bool network,
                                                 const std::shared_ptr<HeldGrids>& held,
                                                 ValueSense sense, Location at) {
  try {
    const LocationColumn column = readColumn(project, at, network, held).column;
    const std::vector<double> values = drawnValues(column);
    // Refused here, as at the start, not in the display callback.
    layoutFrame(project, values, sense);
    warnOfThePicture(project, column, sense);
    return values;
  } catch (const InputError& e) {
    report("", std::string(e.what()) + "; the column stays where it was");
    return std::nullopt;
  }
}

// The map of slice 0's surface: its grid read once, at the nodes the
// window's pixels show.
struct Map {
  MapPixels pixels;
  MapPicture picture;
};

// The wells of files on the map: each one's trace and its picks of slice
// 0, read by the window's rule, the cell rule.
std::vector<MapWell> readMapWells(const Project& project, const Arguments& arguments,
                                  ValueSense sense, ReadBuffers& buffers) {
  if (arguments.wells.empty()) return {};
  std::optional<WellHeads> heads;
  if (!arguments.heads.empty()) heads = readHeadFile(arguments.heads.c_str(), arguments.heads);
  std::vector<WellPath> wells;
  for (const std::string& file : arguments.wells) {
    std::vector<WellPath> read = readWellFile(file.c_str(), file, heads ? &*heads : nullptr);
    wells.insert(wells.end(), std::make_move_iterator(read.begin()),
                 std::make_move_iterator(read.end()));
  }
  Project first = project;
  first.slices.resize(1);
  const Borehole borehole = readWellGrids(first, wells, Method::cell, buffers);
  for (const InputWarning& w : borehole.warnings) report("warning: ", w.text());
  std::vector<MapWell> shown;
  for (const WellPath& well : wells) shown.push_back(mapWell(well, wellRecords(borehole, well, sense)));
  return shown;
}

Map readMap(const Project& project, const Arguments& arguments, std::shared_ptr<HeldGrids> held) {
  ReadBuffers buffers;
  buffers.network = arguments.network;
  buffers.held = std::move(held);
  MapPixels pixels;
  const SurfaceNodes surface = readSurface(
      project,
      [&pixels](const GridLattice& lattice) {
        pixels = mapPixels(lattice);
        return pixels.wanted();
      },
      buffers);
  MapContent content;
  content.sliceName = project.slice(0).name;
  content.sense = senseOf(project, arguments.sense);
  content.wells = readMapWells(project, arguments, content.sense, buffers);
  MapPicture picture = layoutMap(pixels, surface, content);
  return {std::move(pixels), std::move(picture)};
}

void sayClickOutside(const Project& project, Location at, Location stays) {
  report("", "the point " + pointText(at) + " under the pointer lies outside the grid of " +
                 sliceName(project, 0) + " (" + project.slice(0).gridPath +
                 "); the location stays at " + pointText(stays));
}

// The window of the column, and the map's beside it when there is one, as
// the toolkit shows them until one is closed or q or Escape is pressed.
void showWindows(int& argc, char** argv, const GridLattice& grid, ColumnAt columnAt,
                 std::optional<Map> map, const Project& project) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
  glutInitWindowSize(200, 800);
  glutInitWindowPosition(100, 150);
  glutCreateWindow("Virtual Borehole");
  endWithTheWindow();
  glutDisplayFunc(showBorehole);
  exploreWithKeys(grid, std::move(columnAt));
  myInit();
  // Without a reshape callback the toolkit sets the viewport to the whole
  // window before the first display, so this one is replaced at once; the
  // drawing relies on the viewport being the whole window.
  glViewport(0, 0, 400, 800);
  if (map) {
    // 20 pixels right of the column window's right edge.
    showMap(std::move(map->pixels), std::move(map->picture), 320, 150,
            [&project](Location at, Location stays) { sayClickOutside(project, at, stays); });
  }
  glutMainLoop();
}

// The project, slice 0's lattice and the map when asked for, once the
// window's state holds the column at the project's location; the grids that
// are no regular files, held for the keys' readings.
struct Start {
  Project project;
  GridLattice grid;
  std::optional<Map> map;
  std::shared_ptr<HeldGrids> held;
};

// Reads the project at path and fills the window's state; none after an
// error, said on standard error.
std::optional<Start> startAt(const char* path, const Arguments& arguments) {
  try {
    Project project = loadProject(path);
    for (const InputWarning& w : project.warnings) report("warning: ", w.text());
    // Each key reads the grids again, and so does the map: a grid that can
    // be read only once (a pipe) is held whole by the first reading.
    auto held = std::make_shared<HeldGrids>();
    const WindowColumn start = readColumn(project, project.location, arguments.network, held);
    const ValueSense sense = senseOf(project, arguments.sense);
    fillBoreholeState(project, drawnValues(start.column), sense);
    warnOfThePicture(project, start.column, sense);
    std::optional<Map> map;
    if (arguments.map) map = readMap(project, arguments, held);
    return Start{std::move(project), start.grid, std::move(map), std::move(held)};
  } catch (const InputError& e) {
    report("", e.what());
    return std::nullopt;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Arguments> arguments = parseArguments(argc, argv);
  if (const auto status = answerArguments(argc, argv, arguments)) return *status;
  std::optional<Start> start = startAt(argv[arguments->projectAt], *arguments);
  if (!start) return 1;
  showWindows(
      argc, argv, start->grid,
      [&start, &arguments](Location at) {
        return columnForMove(start->project, arguments->network, start->held,
                             senseOf(start->project, arguments->sense), at);
      },
      std::move(start->map), start->project);
  return 0;
}
