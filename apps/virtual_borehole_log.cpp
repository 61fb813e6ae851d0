// virtual-borehole-log PROJECT_FILE [--at X,Y[,NAME]]... [--locations FILE]
//                      [--along X1,Y1:X2,Y2... [--step D | --samples N]]
//                      [--wells FILE... [--heads FILE]]
//                      [--format table|csv|json|svg] [--method cell|bilinear]
//                      [--datum Z] [--values elevation|depth] [--decimals N]
//                      [--width PX] [--height PX] [-o FILE]
// Prints the column at one or many locations, a section along a line, or
// where deviated wells cross each surface, for scripts and terminals.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <csignal>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/freed_memory.h"
#include "core/input_error.h"
#include "core/number.h"
#include "core/text_file.h"
#include "core/value_sense.h"
#include "frame/section_frame.h"
#include "grid/held_grids.h"
#include "model/column/column.h"
#include "model/column/location_parts.h"
#include "model/section/section.h"
#include "model/column/slice_reading.h"
#include "project/project.h"
#include "render/log/log_format.h"
#include "render/log/record_run.h"
#include "render/output_file.h"
#include "render/svg/section_svg.h"
#include "render/svg/svg_format.h"
#include "sites/along.h"
#include "sites/location_list.h"
#include "sites/locations.h"

#include "log_tops.h"
#include "log_wells.h"
#include "render/log/csv_columns.h"
#include "render/log/wide_log.h"
#include "progress_line.h"
#include "log_ensemble.h"
#include "project/realisations.h"
#include "core/ordered_blocks.h"

#include "frame/well_section.h"
#include "log_pictures.h"

namespace {

using namespace borehole;

constexpr const char* kProgram = "virtual-borehole-log";

// The names the command line gives the formats and the methods.
template <class T>
using Names = std::vector<std::pair<std::string, T>>;
const Names<LogFormat> kFormats = {{"table", LogFormat::table},
                                   {"csv", LogFormat::csv},
                                   {"json", LogFormat::json},
                                   {"svg", LogFormat::svg}};
const Names<Method> kMethods = {{"cell", Method::cell}, {"bilinear", Method::bilinear}};
const Names<PickChoice> kPicks = {
    {"first", PickChoice::first}, {"last", PickChoice::last}, {"deepest", PickChoice::deepest}};

Names<ValueSense> senseNames() {
  Names<ValueSense> names;
  for (const ValueSense sense : kValueSenses) names.emplace_back(valueSenseName(sense), sense);
  return names;
}

struct Options {
  std::string projectPath;
  std::vector<std::string> at;  // each as written: X,Y[,NAME]
  std::vector<WrittenSite> atSites;  // each --at, parsed
  std::string locationsPath;    // "-": standard input
  LogFormat format = LogFormat::table;
  Method method = Method::cell;
  LogSettings settings;
  std::string outputPath;  // empty or "-": standard output
  bool allowNetwork = false;  // grids may lie on the network (GDAL's /vsicurl/, ...)
  // A section: the line as written, how it is sampled, and what that gives.
  std::string along;
  std::optional<double> step;
  long long sampleCount = 200;
  Polyline line;
  std::vector<SectionSample> samples;
  // Deviated wells: their files, and the heads of survey tables.
  std::vector<std::string> wells;
  std::string headsPath;
  std::string columns;  // --columns as written; the choice is in settings.columns
  std::string layout = "long";
  PickChoice pick = PickChoice::first;
  std::optional<ValueSense> values;  // --values; the run's sense is in settings.sense
  // Observed tops against the wells' picks: their table, and the summary.
  std::string topsPath;
  bool summary = false;
  // An ensemble: --realisations as written, its numbers, and how it runs.
  std::string realisationList;
  std::vector<int> realisations;
  bool skipBad = false;
  bool perRealisation = false;
  PictureOptions picture;  // --units, --panels, and the wells an --along passes
};

void report(const std::string& message) {
  std::cerr << kProgram << ": " << message << '\n';
}

// Text for standard output, checked as the records are: 0, or 1 when it
// cannot be written.
int print(const std::string& text) {
  OutputFile out(STDOUT_FILENO, "standard output");
  out.stream() << text;
  try {
    out.commit();
  } catch (const InputError& e) {
    report(e.what());
    return 1;
  }
  return 0;
}

// One of names, turned into its value by CLI11's CheckedTransformer. Any
// other text is refused as "TEXT not in {a,b}", the value's own number too,
// which the transformer alone would take.
template <class T>
CLI::Validator oneOf(const Names<T>& names) {
  std::string list;
  for (const auto& entry : names) list += (list.empty() ? "{" : ",") + entry.first;
  list += "}";
  const CLI::CheckedTransformer transform(names);
  return CLI::Validator(
      [names, list, transform](std::string& input) {
        const bool named = std::any_of(names.begin(), names.end(),
                                       [&](const auto& entry) { return entry.first == input; });
        return named ? transform(input) : input + " not in " + list;
      },
      list);
}

// A whole text by the number rule, and finite; the reason when not.
std::string finiteNumber(std::string& text) {
  const char* const last = text.data() + text.size();
  const auto number = parseDouble(text.data(), last);
  if (number.status == NumberStatus::ok && number.ptr == last && std::isfinite(number.value)) {
    return "";
  }
  return "expected a finite number, found " + quotedExcerpt(text);
}

// A whole number of decimals in digits, 0 to 17; the reason when not.
std::string decimalCount(std::string& text) {
  int count = 0;
  for (const char c : text) {
    count = c >= '0' && c <= '9' ? std::min(count * 10 + (c - '0'), 18) : 18;
  }
  if (!text.empty() && count <= 17) return "";
  return "expected a whole number of decimals from 0 to 17, found " + quotedExcerpt(text);
}

void addOptions(CLI::App& app, Options& options) {
  app.add_option("PROJECT_FILE", options.projectPath, "the project file")->required();
  app.add_option("--at", options.at,
                 "a location X,Y, or X,Y,NAME to name it (repeatable); the project's "
                 "own when neither --at nor --locations is given")
      ->take_all()
      ->allow_extra_args(false)
      ->type_name("X,Y[,NAME]");
  app.add_option("--locations", options.locationsPath,
                 "a list of locations: one 'X,Y' or 'X Y' a line, each optionally "
                 "followed by a name, or a CSV table with a header line naming "
                 "columns x, y and id, name or well; - reads standard input")
      ->type_name("FILE");
  app.add_option("--format", options.format,
                 "table (the default), csv, json, or svg: the window's picture, "
                 "one panel per location")
      ->transform(oneOf(kFormats))
      ->type_name("FORMAT");
  app.add_option("--columns", options.columns,
                 "csv and table: print only these fields of each record, in this order "
                 "(names as the CSV's header gives them, separated by commas: "
                 "x,y,value; with --wells: well,md,x,y,z)")
      ->type_name("LIST");
  app.add_option("--layout", options.layout,
                 "long (the default): a row per slice of each location or well; wide: "
                 "one row per location, or per well (its tops), each slice's fields "
                 "side by side")
      ->check(CLI::IsMember({"long", "wide"}))
      ->type_name("LAYOUT");
  app.add_option("--pick", options.pick,
                 "--wells --layout wide: the pick of a slice that stands for it when the "
                 "well crosses it more than once: first (the default), last or deepest, "
                 "of its down picks (of all, when none is down)")
      ->transform(oneOf(kPicks))
      ->type_name("PICK");
  // Taken as text: CLI11 would read "017" as an octal 15.
  app.add_option_function<std::string>(
         "--decimals",
         [&options](const std::string& n) { options.settings.decimals = std::stoi(n); },
         "table, csv and json: every value, thickness, depth, band, MD, TVD and "
         "coordinate to N decimals (0 to 17), rounded from the double's exact "
         "value, a tie to the even digit, a zero without a sign; without it csv "
         "and json write the shortest text that reads back to the same double, "
         "the table two decimals")
      ->check(CLI::Validator(decimalCount, ""))
      ->type_name("N");
  app.add_option("--method", options.method,
                 "cell (the default, the window's rule): the node of the cell "
                 "that holds the location; bilinear: interpolated from the four "
                 "nodes around it")
      ->transform(oneOf(kMethods))
      ->type_name("METHOD");
  app.add_option_function<double>(
         "--datum", [&options](const double& z) { options.settings.datum = z; },
         "the level depths are measured from: a slice's depth is Z minus its "
         "value (with --values depth, its value minus Z); without it, slice "
         "0's value at each location")
      ->check(CLI::Validator(finiteNumber, ""))
      ->type_name("Z");
  app.add_option_function<ValueSense>(
         "--values", [&options](const ValueSense& sense) { options.values = sense; },
         "elevation: the grids hold values that grow upward; depth: they hold "
         "depths that grow downward, each thickness the next value minus this "
         "one, each depth the value minus slice 0's (or Z's), and the pictures "
         "drawn down from slice 0; without it, as the project's values line "
         "declares, else elevation")
      ->transform(oneOf(senseNames()))
      ->type_name("WORD");
  app.add_option("--width", options.settings.width, "svg: the width of a panel in pixels (200)")
      ->check(CLI::Range(1, 100000))
      ->type_name("PX");
  app.add_option("--height", options.settings.height,
                 "svg: the height of a panel in pixels (800)")
      ->check(CLI::Range(1, 100000))
      ->type_name("PX");
  auto* along = app.add_option("--along", options.along,
                               "a cross-section: the stack along the line through X1,Y1, "
                               "X2,Y2, ... (in place of --at and --locations)")
                    ->type_name("X1,Y1:X2,Y2[:...]")
                    ->excludes("--at")
                    ->excludes("--locations");
  auto* step = app.add_option_function<double>(
                      "--step", [&options](const double& d) { options.step = d; },
                      "--along: a sample every D map units from the start, and the end")
                   ->type_name("D")
                   ->needs(along);
  app.add_option("--samples", options.sampleCount,
                 "--along: N samples evenly spaced over the line, both ends included "
                 "(200); every vertex is a sample too")
      ->type_name("N")
      ->needs(along)
      ->excludes(step);
  auto* wells = app.add_option("--wells", options.wells,
                               "where deviated wells cross each surface: well files (RMS "
                               "well ASCII, well traces, or CSV paths and surveys), each "
                               "of one well or many, - for standard input (in place of --at, "
                               "--locations and --along; bilinear unless --method cell is "
                               "given)")
                    ->type_name("FILE...")
                    ->excludes("--at")
                    ->excludes("--locations")
                    ->excludes("--datum");
  app.add_option("--heads", options.headsPath,
                 "--wells: the heads of the wells of survey tables, a CSV table with "
                 "columns well, x, y and kb")
      ->type_name("FILE")
      ->needs(wells);
  app.add_option("-o,--output", options.outputPath,
                 "write to FILE, replacing it only once all is written; - (the "
                 "default) is standard output")
      ->type_name("FILE");
  auto* tops = app.add_option("--tops", options.topsPath,
                              "--wells: observed tops, a CSV table with columns well, surface "
                              "(or horizon, top, formation, name) and md, tvdss (z for an "
                              "elevation, tvd below the well's datum) or both: each top's "
                              "difference from the model's pick of its slice; - reads "
                              "standard input")
                   ->type_name("FILE")
                   ->needs(wells);
  app.add_flag("--summary", options.summary,
               "--tops --format csv: the summary per slice and over all, a second table "
               "after the records and a blank line (table and json always hold it)")
      ->needs(tops);
  app.add_flag("--allow-network", options.allowNetwork,
               "let grid paths name GDAL's network file systems (/vsicurl/, /vsis3/, "
               "...), for grids kept on web or object storage; without it only local "
               "files are read, and GDAL makes no request");
  addPictureOptions(app, options.picture);
}

// An ensemble's options: the realisations of the grid paths' {r}.
void addEnsembleOptions(CLI::App& app, Options& options) {
  auto* list = app.add_option("--realisations", options.realisationList,
                              "an ensemble: the realisations whose numbers replace {r} in the "
                              "project's grid paths (0-99, 0,3,7-9); prints each record's "
                              "spread over them: n, mean, std, min, p10, p50, p90 and max "
                              "(with --wells: p_penetrated, the first down pick's MD and TVDSS, "
                              "p_inverted); svg, with --along or --wells: each surface's "
                              "P10-P90 band and its P50")
                   ->type_name("LIST");
  app.add_flag("--skip-bad", options.skipBad,
               "--realisations: warn of a realisation whose grids cannot be read, and go on "
               "without it (else the run stops there)")
      ->needs(list);
  app.add_flag("--per-realisation", options.perRealisation,
               "--realisations: print each realisation's plain records, each with its "
               "realisation, in place of the spreads")
      ->needs(list);
}

// --realisations and what goes with it. Returns 2 for a usage error.
std::optional<int> checkEnsemble(const CLI::App& app, Options& options) {
  if (app["--realisations"]->count() == 0) return std::nullopt;
  try {
    options.realisations = parseRealisations(options.realisationList);
  } catch (const InputError& e) {
    report("--realisations: " + e.message());
    return 2;
  }
  if (options.perRealisation) {
    if (!options.topsPath.empty()) {
      report("--per-realisation prints the wells' plain records: give it without --tops");
      return 2;
    }
    if (options.format != LogFormat::svg) return std::nullopt;
    report("--per-realisation prints records: give it with --format table, csv or json");
    return 2;
  }
  for (const char* option : {"--columns", "--layout", "--pick"}) {
    if (app[option]->count() == 0) continue;
    report(std::string(option) + " shapes plain records: with --realisations, give it with "
                                 "--per-realisation");
    return 2;
  }
  if (options.format == LogFormat::svg && options.along.empty() && options.wells.empty()) {
    report("--realisations: svg draws the bands along a line: give --along or --wells");
    return 2;
  }
  if (options.topsPath.empty()) return std::nullopt;
  if (options.format == LogFormat::svg || options.summary) {
    report(std::string("--tops with --realisations: ") +
           (options.summary ? "--summary is not written" : "svg is not drawn") +
           "; each top's spread is written as a table, csv or json");
    return 2;
  }
  return std::nullopt;
}

// The run over an ensemble, once the project is read.
int runEnsembleOf(const Options& options, const Project& project, const SiteList& sites,
                  OutputFile& output) {
  // No realisation's grid may be the output.
  for (const int r : options.realisations) {
    for (int k = 0; k < project.sliceCount(); ++k) {
      const std::string path = realisationPath(project.slice(k).gridPath, r);
      if (output.replaces(path)) {
        throw InputError(options.outputPath, 0, "cannot write: it is the grid of " +
                                                    sliceName(project, k) + " in realisation " +
                                                    std::to_string(r) + " of the run");
      }
    }
  }
  EnsembleRun ensemble;
  ensemble.realisations = options.realisations;
  ensemble.skipBad = options.skipBad;
  ensemble.perRealisation = options.perRealisation;
  ensemble.format = options.format;
  ensemble.method = options.method;
  ensemble.settings = options.settings;
  ensemble.allowNetwork = options.allowNetwork;
  ensemble.threads = recordThreads();
  ensemble.sites = &sites;
  ensemble.line = options.line;
  ensemble.samples = options.samples;
  ensemble.wellFiles = options.wells;
  ensemble.headsFile = options.headsPath;
  ensemble.topsFile = options.topsPath;
  ensemble.pick = options.pick;
  return runEnsemble(ensemble, project, output, report);
}

// Runs an option's parse and says a refusal in the option's name: the
// status 2 of a usage error, or none when it went through.
std::optional<int> asOption(const char* option, const std::function<void()>& parse) {
  try {
    parse();
  } catch (const InputError& e) {
    report(std::string(option) + ": " + e.message());
    return 2;
  }
  return std::nullopt;
}

// Parses what CLI11 leaves as text: each --at once, and a section's line
// and samples. Returns 2 after a usage error, else none.
// --layout and --pick. Returns 2 for a usage error.
std::optional<int> checkLayout(const CLI::App& app, Options& options) {
  options.settings.wide = options.layout == "wide";
  if (options.settings.wide && options.format == LogFormat::svg) {
    report("--layout wide: svg draws a panel a location; give it with --format csv, table or json");
    return 2;
  }
  if (app["--pick"]->count() > 0 && (!options.settings.wide || options.wells.empty())) {
    report("--pick chooses the pick of a well's table of tops: give it with --wells and "
           "--layout wide");
    return 2;
  }
  return std::nullopt;
}

// --columns: the fields it names among those of the run's records. Returns
// 2 for a usage error.
std::optional<int> chooseColumns(const CLI::App& app, Options& options) {
  if (app["--columns"]->count() == 0) return std::nullopt;
  if (options.format != LogFormat::csv && options.format != LogFormat::table) {
    report("--columns: " + std::string(options.format == LogFormat::json ? "json" : "svg") +
           " keeps the whole of each record; give --columns with --format csv or table");
    return 2;
  }
  const bool wide = options.settings.wide;
  // With --along, --wells only names and marks wells: the records are the section's.
  const bool wellRecords = !options.wells.empty() && options.along.empty();
  const std::vector<std::string> names = wellRecords
                                             ? (wide ? topsFields() : wellFields())
                                             : locationFields(!options.along.empty());
  std::string error;
  const auto chosen = chooseFields(options.columns, names, error);
  if (!chosen) {
    report("--columns: " + error);
    return 2;
  }
  for (const std::size_t i : *chosen) {
    if (wide && !wellRecords && (names[i] == "slice" || names[i] == "name")) {
      report("--columns: " + names[i] +
             " is no field of a wide row: each slice's fields are its columns, named after it");
      return 2;
    }
  }
  options.settings.columns = *chosen;
  return std::nullopt;
}


// --tops: what it cannot go with. Returns 2 for a usage error.
std::optional<int> checkTops(const CLI::App& app, const Options& options) {
  if (options.topsPath.empty()) return std::nullopt;
  const char* with = app["--columns"]->count() > 0 ? "--columns"
                     : options.layout == "wide"   ? "--layout wide"
                                                  : nullptr;
  if (with != nullptr) {
    report(std::string("--tops writes a record per observed top: give it without ") + with);
    return 2;
  }
  if (options.summary && options.format == LogFormat::svg) {
    report("--summary: svg marks the tops on the wells' pictures; give --summary with "
           "--format csv");
    return 2;
  }
  if (options.topsPath == "-" &&
      std::count(options.wells.begin(), options.wells.end(), "-") > 0) {
    report("--tops: - (standard input) is a well file already; it can be read once");
    return 2;
  }
  return std::nullopt;
}

std::optional<int> checkArguments(const CLI::App& app, Options& options) {
  if (const auto status = checkTops(app, options)) return status;
  if (options.settings.decimals && options.format == LogFormat::svg) {
    report("--decimals: svg labels its pictures as the window does; give --decimals "
           "with --format table, csv or json");
    return 2;
  }
  for (const std::string& text : options.at) {
    const auto site = parseSite(text);
    if (!site) {
      report("--at expects a location as X,Y, found " + quotedExcerpt(text));
      return 2;
    }
    options.atSites.push_back(*site);
  }
  if (app["--output"]->count() > 0 && options.outputPath.empty()) {
    report("--output: expected a file or -, found nothing");
    return 2;
  }
  if (std::count(options.wells.begin(), options.wells.end(), "-") > 1) {
    report("--wells: - (standard input) is given more than once; it can be read once");
    return 2;
  }
  // Wells are picked on the interpolated surfaces unless the cell rule's
  // staircase is asked for.
  if (!options.wells.empty() && options.along.empty() && app["--method"]->count() == 0) {
    options.method = Method::bilinear;
  }
  // A well's picture is a section, and as wide.
  if (!options.wells.empty() && app["--width"]->count() == 0) options.settings.width = 1000;
  if (!options.wells.empty() && app["--height"]->count() == 0) options.settings.height = 500;
  if (const auto status = checkLayout(app, options)) return status;
  if (options.along.empty()) return chooseColumns(app, options);
  // The line's points may name wells of --wells: at their heads.
  std::vector<Location> points;
  if (const auto status = alongPoints(options.along, options.wells, options.headsPath,
                                      options.picture, points, report)) {
    return status;
  }
  if (const auto status = asOption("--along", [&options, &points] {
        options.line = polylineOf(points);
      })) {
    return status;
  }
  if (const auto status = asOption(options.step ? "--step" : "--samples", [&options] {
        options.samples = options.step ? samplesByStep(options.line, *options.step)
                                       : samplesByCount(options.line, options.sampleCount);
      })) {
    return status;
  }
  // A section's picture is wide.
  if (app["--width"]->count() == 0) options.settings.width = 1000;
  if (app["--height"]->count() == 0) options.settings.height = 500;
  options.settings.along = options.line.vertices;
  return chooseColumns(app, options);
}

// Fills options from the command line. Returns the exit status when the run
// ends here: 0 after --help or --version, 2 after a usage error.
std::optional<int> parseCommandLine(int argc, char** argv, Options& options) {
  CLI::App app{
      "Prints the column of a project's gridded surfaces at one or many map\n"
      "locations: each slice's value at the grid node whose cell holds the\n"
      "location, and each band's thickness.",
      kProgram};
  const std::string version = std::string(kProgram) + " " + BOREHOLE_VERSION;
  app.set_version_flag("--version", version, "print the version and exit");
  addOptions(app, options);
  addEnsembleOptions(app, options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return print(app.help());
  } catch (const CLI::CallForVersion&) {
    return print(version + "\n");
  } catch (const CLI::ParseError& e) {
    report(e.what());
    std::cerr << "run '" << kProgram << " --help' for the usage\n";
    return 2;
  }
  if (const auto status = checkArguments(app, options)) return status;
  return checkEnsemble(app, options);
}

// The locations of the run in order: every --at, then the list.
SiteList givenSites(const Options& options) {
  SiteList sites;
  for (std::size_t i = 0; i < options.at.size(); ++i) {
    const WrittenSite& site = options.atSites[i];
    sites.beginOrigin("--at " + options.at[i]);
    sites.add(site.x, site.y, site.name, 0);
  }
  if (!options.locationsPath.empty()) {
    const bool fromInput = options.locationsPath == "-";
    readSiteFile(fromInput ? "/dev/stdin" : options.locationsPath.c_str(),
                 fromInput ? "standard input" : options.locationsPath, sites);
  }
  return sites;
}

// Every slice's grid read once for count locations, the warnings of the
// reading said, except those in said (when given), to which they are added;
// the grids that are no regular files held in held when it is given.
Borehole readStack(const Project& project, std::size_t count,
                   const std::function<Location(std::size_t)>& locationAt,
                   const Options& options, std::set<std::string>* said = nullptr,
                   std::shared_ptr<HeldGrids> held = nullptr) {
  Borehole borehole = readGrids(project, count, locationAt, options.method,
                                options.allowNetwork, std::move(held));
  for (const InputWarning& warning : borehole.warnings) {
    const std::string text = warning.text();
    if (said == nullptr || said->insert(text).second) report("warning: " + text);
  }
  return borehole;
}

// Whether every thickness of the run is negative, as where grids of depths
// are read as elevations: fed the locations' readings, or the signs a run
// of records tallied (wanted). Under --values depth nothing is looked at.
class DepthHint {
public:
  explicit DepthHint(ValueSense sense) : elevation_(sense == ValueSense::elevation) {}
  void add(const std::vector<SliceReading>& readings) {
    if (elevation_) signs_.add(readings);
  }
  void add(const ThicknessSigns& signs) {
    if (elevation_) signs_.add(signs);
  }
  bool wanted() const { return elevation_; }
  // Says so on standard error, once the run has seen every location.
  void warn() const {
    if (elevation_ && signs_.seemDepths()) {
      report(std::string("warning: every thickness is negative: ") + kSeemDepths);
    }
  }

private:
  const bool elevation_;
  ThicknessSigns signs_;
};

// A section's records, or its picture; its samples outside a grid are gaps
// in the picture, said in one warning per grid.
int runSection(const Options& options, const Project& project, OutputFile& output) {
  const std::vector<SectionSample>& samples = options.samples;
  const Borehole borehole = readStack(
      project, samples.size(), [&samples](std::size_t i) { return samples[i].at; }, options);

  std::ostream& out = output.stream();
  std::vector<std::size_t> outside(borehole.slices.size(), 0);
  auto count = [&outside](const LocationColumn& column) {
    for (std::size_t k = 0; k < column.slices.size(); ++k) {
      outside[k] += isOutside(column.slices[k]);
    }
  };
  const ValueSense sense = options.settings.sense;
  DepthHint hint(sense);
  if (options.format == LogFormat::svg) {
    std::vector<std::vector<SliceReading>> readings;
    for (const SectionSample& sample : samples) {
      const LocationColumn column = borehole.columnAt(sample.at);
      count(column);
      readings.push_back(readingsOf(column, sense));
      hint.add(readings.back());
    }
    const double spacing = sectionSpacing(borehole.slices.front().lattice);
    SectionFrame frame =
        layoutSection(project, options.line, samples, readings, options.settings.width,
                      options.settings.height, sense, sectionWords(options.picture, spacing));
    markWells(frame, wellsPassed(options.line, options.picture.wells, spacing / 2));
    writeSectionSvg(out, frame);
  } else {
    const auto writer = makeLogWriter(options.format, out, project, options.settings);
    writer->begin(samples.size());
    RecordRun run;
    run.count = samples.size();
    run.locationAt = [&samples](std::size_t i) { return samples[i].at; };
    run.siteAt = [&samples](std::size_t i) { return NamedSite{{}, samples[i].distance}; };
    run.signs = hint.wanted();
    const RecordTally tally = writeRecords(*writer, out, borehole, run);
    hint.add(tally.signs);
    for (std::size_t k = 0; k < tally.outsideOfSlice.size(); ++k) {
      outside[k] += tally.outsideOfSlice[k];
    }
    writer->end();
  }
  output.commit();
  if (output.closed()) return 0;
  hint.warn();
  for (std::size_t k = 0; k < outside.size(); ++k) {
    if (outside[k] == 0 || borehole.slices[k].latticeOf != static_cast<int>(k)) continue;
    report("warning: " + std::to_string(outside[k]) + " of " + std::to_string(samples.size()) +
           " samples lie outside the grid of " + borehole.slices[k].path +
           sliceLabel(project, static_cast<int>(k)) + ": the section has gaps there");
  }
  return 0;
}

// The most outside locations said one by one; the rest are counted in one
// line, so that neither memory nor standard error grows with them.
constexpr std::size_t kOutsideSaid = 20;

// The locations of a run taken at a time (locationsPerPart). An SVG, whose
// picture begins with its panel count, is taken whole.
std::size_t sitesPerPart(const Project& project, LogFormat format, std::size_t sites) {
  if (format == LogFormat::svg) return std::max<std::size_t>(sites, 1);
  return locationsPerPart(static_cast<std::size_t>(project.sliceCount()));
}

// The column's panels: on the datum of them all unless --panels own, and
// headed by X, Y to what slice 0's node spacing needs.
void setPanelLayout(LogSettings& settings, const PictureOptions& picture, const Project* project,
                    const Borehole& borehole,
                    std::size_t count, const std::function<Location(std::size_t)>& locationAt) {
  settings.coordinateDecimals =
      coordinateDecimals(sectionSpacing(borehole.slices.front().lattice));
  if (picture.panels == "own") return;
  std::vector<LocationColumn> columns;
  for (std::size_t i = 0; i < count; ++i) columns.push_back(borehole.columnAt(locationAt(i)));
  if (const auto hang = sharedHang(*project, columns, settings.sense)) {
    settings.panelHang = std::make_pair(hang->top, hang->scale);
  }
}

// Refuses, before anything is read from it, an output that would replace
// one of the run's own inputs: the project file, the list, or (once the
// project is read, project given) a slice's grid.
void refuseInputsAsOutput(const OutputFile& output, const Options& options,
                          const Project* project) {
  auto refuse = [&](const std::string& input, const std::string& what) {
    if (output.replaces(input)) {
      throw InputError(options.outputPath, 0, "cannot write: it is " + what + " of the run");
    }
  };
  if (project == nullptr) {
    refuse(options.projectPath, "the project file");
    if (!options.locationsPath.empty() && options.locationsPath != "-") {
      refuse(options.locationsPath, "the list of locations");
    }
    for (const std::string& well : options.wells) {
      if (well != "-") refuse(well, "a well file");
    }
    if (!options.headsPath.empty()) refuse(options.headsPath, "the heads file");
    return;
  }
  for (int k = 0; k < project->sliceCount(); ++k) {
    refuse(project->slice(k).gridPath, "the grid of " + sliceName(*project, k));
  }
}

int run(Options& options) {
  // Opened first, so that an output that cannot be made costs no reading.
  std::optional<OutputFile> output;
  if (options.outputPath.empty() || options.outputPath == "-") {
    output.emplace(STDOUT_FILENO, "standard output");
  } else {
    output.emplace(options.outputPath);
  }
  refuseInputsAsOutput(*output, options, nullptr);
  SiteList sites = givenSites(options);
  const Project project = loadProject(options.projectPath);
  options.settings.sense = senseOf(project, options.values);
  refuseInputsAsOutput(*output, options, &project);
  for (const InputWarning& warning : project.warnings) report("warning: " + warning.text());
  if (!options.realisations.empty()) {
    if (options.wells.empty() && options.along.empty() && options.at.empty() &&
        options.locationsPath.empty()) {
      sites.beginOrigin(options.projectPath);
      sites.add(project.location.x, project.location.y, {}, 0);
    }
    return runEnsembleOf(options, project, sites, *output);
  }
  if (!options.along.empty()) return runSection(options, project, *output);
  if (!options.wells.empty()) {
    WellRun wells{options.wells,          options.headsPath,         options.format,
                  options.method,         options.settings.sense,    options.allowNetwork,
                  options.settings.width, options.settings.height,
                  options.settings.columns, options.settings.wide, options.pick,
                  options.settings.decimals, {}};
    wells.words.units = options.picture.units;
    if (!options.topsPath.empty()) {
      return runTops({wells, options.topsPath, options.summary}, project, *output, report);
    }
    return runWells(wells, project, *output, report);
  }
  if (options.at.empty() && options.locationsPath.empty()) {
    sites.beginOrigin(options.projectPath);
    sites.add(project.location.x, project.location.y, {}, 0);
  }
  // Each location's column is made as its record is written, on every
  // core; one outside a grid is said, and fails the run. Many locations
  // are taken in parts, each with its own reading of the grids.
  std::ostream& out = output->stream();
  // Begun once the first part's grids are read: what they refuse leaves no
  // output begun.
  std::unique_ptr<LogWriter> writer;
  DepthHint hint(options.settings.sense);
  std::size_t outside = 0;
  std::set<std::string> warned;
  const std::size_t part = sitesPerPart(project, options.format, sites.size());
  // Each part reads the grids again: a grid that can be read only once (a
  // pipe) is held whole by the first part's reading, or refused there.
  const auto held = part < sites.size() ? std::make_shared<HeldGrids>() : nullptr;
  auto locationOf = [&sites](std::size_t i) { return Location{sites[i].x, sites[i].y}; };
  // The threads and the blocks of text the parts' records are made in.
  RecordBlocks blocks;
  // The grids are read once at least, for what they refuse.
  for (std::size_t first = 0; first == 0 || (first < sites.size() && out); first += part) {
    const std::size_t count = std::min(part, sites.size() - first);
    const Borehole borehole = readStack(
        project, count,
        [&locationOf, first](std::size_t i) { return locationOf(first + i); },
        options, &warned, held);
    if (!writer) {
      LogSettings settings = options.settings;
      settings.named = sites.hasNames();
      if (options.format == LogFormat::svg) {
        setPanelLayout(settings, options.picture, &project, borehole, sites.size(), locationOf);
      }
      writer = makeLogWriter(options.format, out, project, settings);
      writer->begin(sites.size());
    }
    RecordRun records;
    records.first = first;
    records.count = count;
    records.locationAt = locationOf;
    records.siteAt = [&sites](std::size_t i) { return sites.named(i); };
    records.signs = hint.wanted();
    records.said = outside < kOutsideSaid ? kOutsideSaid - outside : 0;
    records.sayOutside = [&](std::size_t i) {
      const LocationColumn column = borehole.columnAt(locationOf(i));
      for (const std::string& message : borehole.outsideMessages(column, project)) {
        report(InputError(sites.origin(i), sites[i].line, message).what());
      }
    };
    const RecordTally tally = blocks.write(*writer, out, borehole, records);
    hint.add(tally.signs);
    outside += tally.outside;
  }
  writer->end();
  output->commit();
  // The reader has all it wanted; the run stopped where it went away, so a
  // count of the outside locations would not be the list's.
  if (output->closed()) return 0;
  if (outside > kOutsideSaid) {
    report(std::to_string(outside - kOutsideSaid) + " more " +
           (outside - kOutsideSaid == 1 ? "location lies" : "locations lie") +
           " outside a grid: " + std::to_string(outside) + " in all, of " +
           std::to_string(sites.size()));
  }
  hint.warn();
  return outside == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that goes away (| head) ends the run quietly through EPIPE,
  // not by a signal in the middle of a record.
  std::signal(SIGPIPE, SIG_IGN);
  keepFreedMemory();
  Options options;
  if (const auto status = parseCommandLine(argc, argv, options)) return *status;
  try {
    return run(options);
  } catch (const InputError& e) {
    report(e.what());
    return 1;
  } catch (const std::bad_alloc&) {
    report("not enough memory for the run");
    return 1;
  }
}
