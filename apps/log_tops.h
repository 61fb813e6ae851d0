// The log's run of observed tops against the model (--tops with --wells):
// the tops read, the wells picked as --wells picks them, and each top's
// difference from the model's pick written as its well comes.
#pragma once

#include <functional>
#include <string>

#include "log_wells.h"

namespace borehole {

struct TopsRun {
  WellRun wells;         // the wells, their format and settings (columns and wide unused)
  std::string topsFile;  // "-": standard input
  bool summary = false;  // csv: the summary's table after the records
};

// Writes the residuals of run's tops against the picks of its wells on
// project onto output (svg: the wells' pictures with the tops marked), and
// commits it; report says each warning: a surface of no slice before the
// output, a well of none of the files after it. Returns the exit status:
// 0. Throws InputError for a tops file, a well file, a heads file or a grid
// that cannot be read, and for an output that would replace the tops file.
int runTops(const TopsRun& run, const Project& project, OutputFile& output,
            const std::function<void(const std::string&)>& report);

}  // namespace borehole
