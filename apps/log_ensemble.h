// The log's run over an ensemble (--realisations): each realisation's
// grids read once, on every core, for all the locations or wells of the
// run, and the spread of each record over the realisations written (or,
// with --per-realisation, each realisation's plain records).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/column/interpolation.h"
#include "model/section/section.h"
#include "project/project.h"
#include "render/log/log_format.h"
#include "render/log/wide_log.h"
#include "render/output_file.h"
#include "sites/location_list.h"

namespace borehole {

struct EnsembleRun {
  std::vector<int> realisations;  // the list's numbers, in its order
  bool skipBad = false;           // warn of a realisation that cannot be read, and go on
  bool perRealisation = false;    // each realisation's plain records
  LogFormat format = LogFormat::table;
  Method method = Method::cell;
  LogSettings settings;           // sense, datum, decimals, picture size, columns, wide
  bool allowNetwork = false;
  unsigned threads = 1;           // the realisations read at once
  // What the run is at: the sites (when neither a line nor wells is
  // given), a section's line and samples, or well files and their heads.
  const SiteList* sites = nullptr;
  Polyline line;
  std::vector<SectionSample> samples;
  std::vector<std::string> wellFiles;
  std::string headsFile;
  std::string topsFile;  // with wells: observed tops, each one's spread of dz
  PickChoice pick = PickChoice::first;
};

// Writes the run's spreads of project's realisations onto output and
// commits it; report says each warning (each once) and, with skipBad, how
// many realisations were used. Returns the exit status: 0, or 1 when some
// location lies outside a grid of some realisation used (said once, with
// their count). Throws InputError for a realisation that cannot be read
// ("realisation R: ..."), unless skipBad; then when none can.
int runEnsemble(const EnsembleRun& run, const Project& project, OutputFile& output,
                const std::function<void(const std::string&)>& report);

}  // namespace borehole
