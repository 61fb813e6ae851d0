/*
 * Compares observed tops with the model's picks of the run's wells. runTops refuses an output that
 * would replace the tops file, then reads the tops, the optional heads and the well files. For a
 * table, writeResiduals writes each well's residuals as the well is picked. For svg, drawResiduals
 * reads the grids at once and draws each well with its tops marked. Both feed the depth hint and
 * return the unknown-well warnings, which are reported after commit, along with the hint in the
 * elevation sense.
 */
#include "log_tops.h"

#include <optional>
#include <vector>

#include "core/input_error.h"
#include "frame/top_marks.h"
#include "frame/well_section.h"
#include "model/ties/tops_residuals.h"
#include "model/wells/well_depth_hint.h"
#include "model/wells/well_picks.h"
#include "render/log/tops_log.h"
#include "render/svg/tops_svg.h"
#include "render/svg/well_svg.h"
#include "sites/observed_tops.h"

#include "progress_line.h"

namespace borehole {
namespace {

using Report = std::function<void(const std::string&)>;

void warn(const std::vector<InputWarning>& warnings, const Report& report) {
  for (const InputWarning& w : warnings) report("warning: " + w.text());
}

// The records of every well, each well's residuals written as it comes,
// then the summary. Returns the warnings of wells the table names that no
// file holds.
std::vector<InputWarning> writeResiduals(const TopsRun& run, const Project& project, const EachWell& eachWell,
                    TopsMatch& match, OutputFile& output, const Report& report,
                    WellDepthHint& hint, std::vector<std::optional<double>>& levels) {
  const WellRun& w = run.wells;
  std::ostream& out = output.stream();
  ReadBuffers buffers;
  buffers.network = w.allowNetwork;
  ProgressLine progress(project);
  progress.attach(buffers);
  std::vector<InputWarning> warnings;
  const auto writer = makeTopsLogWriter(w.format, out, match, project, run.summary, w.decimals);
  bool begun = false;
  // begin runs once, at the first well or at the end. It finishes the progress line and says the
  // grids' warnings before the first record.
  const auto begin = [&] {
    if (begun) return;
    begun = true;
    progress.finish();
    warn(warnings, report);
    writer->begin();
  };
  levels = pickWells(project, eachWell, w.method, w.sense, buffers, warnings,
                     [&](const WellPath& well, const std::vector<WellRecord>& records) {
                       begin();
                       hint.add(records);
                       const std::vector<TopResidual> residuals =
                           match.residuals(well, records, w.sense);
                       // A failed stream stops the writing, but the hint and the match still see
                       // every well.
                       if (out) writer->write(well, residuals);
                     });
  // Starts the output even when no well came.
  begin();
  // finish is called after every well is matched, so it can name the wells the table has that none
  // of the files held.
  std::vector<InputWarning> unknownWells = match.finish();
  writer->end();
  return unknownWells;
}

// The wells' pictures, each well's tops marked over it. Returns as
// writeResiduals does.
std::vector<InputWarning> drawResiduals(const TopsRun& run, const Project& project, const EachWell& eachWell,
                   TopsMatch& match, OutputFile& output, const Report& report,
                   WellDepthHint& hint, std::vector<std::optional<double>>& levels) {
  const WellRun& w = run.wells;
  std::ostream& out = output.stream();
  std::vector<std::vector<SectionSample>> samples;
  std::vector<Location> sampled;
  // First pass over the wells: each well's trace samples, gathered end to end in sampled for the
  // grid read.
  eachWell([&](const WellPath& well) {
    samples.push_back(wellSamples(well));
    for (const SectionSample& sample : samples.back()) sampled.push_back(sample.at);
  });
  const Borehole borehole = readGrids(project, w.allowNetwork, [&](ReadBuffers& buffers) {
    return readWellGrids(project, eachWell, w.method, buffers, sampled);
  });
  warn(borehole.warnings, report);
  WellSvgWriter picture(out, samples.size(), w.width, w.height);
  // i pairs each well with its samples, so eachWell must visit the wells in the same order on
  // every pass.
  std::size_t i = 0;
  eachWell([&](const WellPath& well) {
    // Once the stream fails, the remaining wells are not drawn.
    if (!out) return;
    const std::vector<WellRecord> records = wellRecords(borehole, well, w.sense);
    hint.add(records);
    const std::vector<TopResidual> residuals = match.residuals(well, records, w.sense);
    const WellSectionFrame frame = layoutWellSection(project, well, records, borehole,
                                                     samples[i++], w.width, w.height, w.sense);
    const std::vector<TopMark> marks =
        layoutTopMarks(frame.section, well, residuals, project, w.sense, frame.firstAlong,
                       frame.verticalAlong);
    picture.add(frame, [&marks](std::ostream& o) { writeTopMarks(o, marks); });
  });
  picture.close();
  // Levels come from the grids read, for the depth hint.
  levels = sliceLevels(borehole);
  return match.finish();
}

}  // namespace

int runTops(const TopsRun& run, const Project& project, OutputFile& output, const Report& report) {
  const bool fromInput = run.topsFile == "-";
  // "-" reads standard input, which no output can replace.
  if (!fromInput && output.replaces(run.topsFile)) {
    throw InputError(run.topsFile, 0, "cannot write: it is the tops file of the run");
  }
  const ObservedTops tops = readTopsFile(fromInput ? "/dev/stdin" : run.topsFile.c_str(),
                                         fromInput ? "standard input" : run.topsFile);
  const WellRun& w = run.wells;
  std::optional<WellHeads> heads;
  if (!w.headsFile.empty()) heads = readHeadFile(w.headsFile.c_str(), w.headsFile);
  TopsMatch match(tops, project);
  warn(match.unknownSurfaces(), report);
  WellFiles files(w.files, heads ? &*heads : nullptr);
  // Each call of eachWell makes a new pass over the files.
  const EachWell eachWell = [&files](const WellVisitor& visit) { files.each(visit); };
  WellDepthHint hint;
  std::vector<std::optional<double>> levels;
  const std::vector<InputWarning> unknownWells =
      w.format == LogFormat::svg
          ? drawResiduals(run, project, eachWell, match, output, report, hint, levels)
          : writeResiduals(run, project, eachWell, match, output, report, hint, levels);
  output.commit();
  // A closed output ends the run with no further warnings.
  if (output.closed()) return 0;
  warn(unknownWells, report);
  // The depth hint applies only in the elevation sense.
  if (w.sense == ValueSense::elevation) {
    if (const auto warning = hint.warning(levels)) report("warning: " + *warning);
  }
  return 0;
}

}  // namespace borehole
