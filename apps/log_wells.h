// The log's run over deviated wells (--wells): the wells' files read, every
// grid once for them all, and each well's picks written as they come.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/value_sense.h"
#include "frame/section_frame.h"
#include "model/column/interpolation.h"
#include "project/project.h"
#include "render/log/log_format.h"
#include "render/output_file.h"
#include "render/log/wide_log.h"

namespace borehole {

struct WellRun {
  std::vector<std::string> files;  // each well file, as given
  std::string headsFile;           // the heads of survey tables; empty when none
  LogFormat format = LogFormat::table;
  Method method = Method::bilinear;
  ValueSense sense = ValueSense::elevation;
  bool allowNetwork = false;
  int width = 1000, height = 500;  // svg: each well's picture, in pixels
  std::vector<std::size_t> columns;  // csv and table: the fields chosen (wellFields, topsFields)
  bool wide = false;                 // the table of tops, a row per well
  PickChoice pick = PickChoice::first;
  std::optional<int> decimals;       // table, csv and json: every number to these decimals
  SectionWords words;                // svg: the units and the labels' decimals
};

// Writes the picks of every well of run's files on every slice of project
// onto output, and commits it; report says each warning of the reading.
// Returns the exit status: 0. Throws InputError for a well file, a heads
// file or a grid that cannot be read.
int runWells(const WellRun& run, const Project& project, OutputFile& output,
             const std::function<void(const std::string&)>& report);

}  // namespace borehole
