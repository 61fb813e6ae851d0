// virtual-borehole-log PROJECT_FILE [--at X,Y]... [--locations FILE]
//                      [--format table|csv|json|svg] [--width PX] [--height PX]
//                      [--method cell|bilinear]
// Prints the column at one or many locations, for scripts and terminals.
#include <CLI/CLI.hpp>
#include <map>
#include <iostream>
#include <string>
#include <vector>

#include "input/get_grid.h"
#include "input/get_projectFile.h"
#include "input/input_error.h"
#include "input/text_file.h"
#include "model/column.h"
#include "model/locations.h"
#include "model/slice_table.h"
#include "render/log_format.h"
#include "render/svg_format.h"

namespace {

using namespace borehole;

constexpr const char* kProgram = "virtual-borehole-log";

void report(const std::string& message) {
  std::cerr << kProgram << ": " << message << '\n';
}

// Where each location came from, for the message when it is outside.
struct Source {
  std::string file;
  int line;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Prints the column of a project's gridded surfaces at one or many map\n"
      "locations: each slice's value at the grid node whose cell holds the\n"
      "location, and each band's thickness.",
      kProgram};
  std::string projectPath;
  std::vector<std::string> ats;
  std::string locationsPath;
  std::string formatName = "table";
  int width = 200, height = 800;
  std::string methodName = "cell";
  const std::map<std::string, LogFormat> formats = {{"table", LogFormat::table},
                                                    {"csv", LogFormat::csv},
                                                    {"json", LogFormat::json},
                                                    {"svg", LogFormat::svg}};
  app.add_option("PROJECT_FILE", projectPath, "the project file")->required();
  app.add_option("--at", ats,
                 "a location X,Y (repeatable); the project's own when none "
                 "is given")
      ->take_all()
      ->allow_extra_args(false)
      ->type_name("X,Y");
  app.add_option("--locations", locationsPath,
                 "a file of locations, one 'X,Y' or 'X Y' a line; - reads "
                 "standard input")
      ->type_name("FILE");
  app.add_option("--format", formatName,
                 "table (the default), csv, json, or svg: the window's picture, "
                 "one panel per location")
      ->check(CLI::IsMember({"table", "csv", "json", "svg"}))
      ->type_name("FORMAT");
  app.add_option("--method", methodName,
                 "cell (the default, the window's rule): the node of the cell "
                 "that holds the location; bilinear: interpolated from the four "
                 "nodes around it")
      ->check(CLI::IsMember({"cell", "bilinear"}))
      ->type_name("METHOD");
  app.add_option("--width", width, "svg: the width of a panel in pixels (200)")
      ->check(CLI::Range(1, 100000))
      ->type_name("PX");
  app.add_option("--height", height, "svg: the height of a panel in pixels (800)")
      ->check(CLI::Range(1, 100000))
      ->type_name("PX");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    report(e.what());
    std::cerr << "run '" << kProgram << " --help' for the usage\n";
    return 2;
  }

  const LogFormat format = formats.at(formatName);
  const Method method = methodName == "bilinear" ? Method::bilinear : Method::cell;
  std::vector<Location> at;
  std::vector<Source> sources;
  for (const std::string& text : ats) {
    const auto location = parseLocation(text.data(), text.data() + text.size());
    if (!location) {
      report("--at expects a location as X,Y, found '" + text + "'");
      return 2;
    }
    at.push_back(*location);
    sources.push_back({"--at " + text, 0});
  }

  try {
    if (!locationsPath.empty()) {
      const bool stdinList = locationsPath == "-";
      const std::string label = stdinList ? "standard input" : locationsPath;
      std::string text;
      try {
        readText(stdinList ? "/dev/stdin" : locationsPath.c_str(), text,
                 TabHandling::keep, kTextFileLimit);
      } catch (const InputError& e) {
        throw InputError(label, 0, e.message());
      }
      for (const LocationLine& entry : parseLocationList(text, label)) {
        at.push_back(entry.at);
        sources.push_back({label, entry.line});
      }
    }

    getProjectFile project;
    const SliceTable table = loadProject(projectPath.c_str(), project);
    for (const InputWarning& w : table.warnings) report("warning: " + w.text());
    if (ats.empty() && locationsPath.empty()) {
      at.push_back({table.prjParams[0], table.prjParams[1]});
      sources.push_back({projectPath, 0});
    }

    getGRID grid;
    const Borehole borehole = extractColumns(table, grid, at, method);

    switch (format) {
      case LogFormat::table: writeTable(std::cout, table, borehole.columns); break;
      case LogFormat::csv: writeCsv(std::cout, table, borehole.columns); break;
      case LogFormat::json: writeJson(std::cout, table, borehole.columns); break;
      case LogFormat::svg: writeSvg(std::cout, table, borehole.columns, width, height); break;
    }
    std::cout.flush();

    // Every location has its record above; those outside the grid are
    // reported here and fail the run.
    int status = 0;
    for (std::size_t i = 0; i < borehole.columns.size(); ++i) {
      if (borehole.columns[i].cell) continue;
      status = 1;
      const InputError outside(sources[i].file, sources[i].line,
                               outsideMessage(at[i], borehole.geometry,
                                              table.gridPaths[0],
                                              method == Method::bilinear));
      report(outside.what());
    }
    return status;
  } catch (const InputError& e) {
    report(e.what());
    return 1;
  }
}
