#include "log_wells.h"

#include <optional>

#include "core/input_error.h"
#include "frame/well_section.h"
#include "model/wells/well_depth_hint.h"
#include "model/wells/well_picks.h"
#include "render/log/well_log.h"
#include "render/svg/well_svg.h"
#include "sites/well_path.h"

#include "progress_line.h"

namespace borehole {
namespace {

// Once the records are out: a run of elevations whose wells cross no slice
// of a stack that grows downward is likely one of depths.
void warnOfDepths(const WellRun& run, const WellDepthHint& hint,
                  const std::vector<std::optional<double>>& levels, const OutputFile& output,
                  const std::function<void(const std::string&)>& report) {
  if (run.sense != ValueSense::elevation || output.closed()) return;
  if (const auto warning = hint.warning(levels)) report("warning: " + *warning);
}

}  // namespace

int runWells(const WellRun& run, const Project& project, OutputFile& output,
             const std::function<void(const std::string&)>& report) {
  std::optional<WellHeads> heads;
  if (!run.headsFile.empty()) heads = readHeadFile(run.headsFile.c_str(), run.headsFile);
  // Each file is opened once. The wells are read from it for each pass, a
  // well at a time, unless they are few enough to stand in memory
  // (pickWells): however many there are, only one well need stand in
  // memory (but for a table whose wells' records are mixed, read whole).
  // Every pass after the first is checked to find the wells the first
  // found.
  WellFiles files(run.files, heads ? &*heads : nullptr);
  const EachWell eachWell = [&files](const WellVisitor& visit) { files.each(visit); };
  std::ostream& out = output.stream();
  if (run.format != LogFormat::svg) {
    // The records: each slice's picks taken as it is read, one slice's
    // values in memory at a time.
    ReadBuffers buffers;
    buffers.network = run.allowNetwork;
    ProgressLine progress(project);
    progress.attach(buffers);
    std::vector<InputWarning> warnings;
    WellDepthHint hint;
    const auto writer =
        run.wide ? makeTopsWriter(run.format, out, project, run.columns, run.pick, run.sense,
                                  run.decimals)
                 : makeWellLogWriter(run.format, out, project, run.columns, run.decimals);
    // The output begins once the grids are read and their warnings said:
    // at the first well's records, or at the end when there is none.
    bool begun = false;
    const auto begin = [&] {
      if (begun) return;
      begun = true;
      progress.finish();
      for (const InputWarning& w : warnings) report("warning: " + w.text());
      writer->begin();
    };
    const std::vector<std::optional<double>> levels =
        pickWells(project, eachWell, run.method, run.sense, buffers, warnings,
                  [&](const WellPath& well, const std::vector<WellRecord>& records) {
                    begin();
                    hint.add(records);
                    if (out) writer->write(well, records);
                  });
    begin();
    writer->end();
    output.commit();
    warnOfDepths(run, hint, levels, output, report);
    return 0;
  }
  // A picture reads the stack along each well's trace as well, every slice
  // at once, its margins by slice 0's node spacing: the samples are made
  // once that grid's lattice is known.
  std::vector<std::vector<SectionSample>> samples;
  std::vector<Location> sampled;
  const Borehole borehole = readGrids(project, run.allowNetwork, [&](ReadBuffers& buffers) {
    return readWellGrids(project, eachWell, run.method, buffers, [&](const GridLattice& lattice) {
      if (samples.empty()) {
        const double spacing = sectionSpacing(lattice);
        eachWell([&](const WellPath& well) {
          samples.push_back(wellSamples(well, 200, spacing));
          for (const SectionSample& sample : samples.back()) sampled.push_back(sample.at);
        });
      }
      return sampled;
    });
  });
  for (const InputWarning& warning : borehole.warnings) report("warning: " + warning.text());
  WellSvgWriter picture(out, samples.size(), run.width, run.height);
  WellDepthHint hint;
  std::size_t i = 0;
  eachWell([&](const WellPath& well) {
    if (!out) return;
    const std::vector<WellRecord> records = wellRecords(borehole, well, run.sense);
    hint.add(records);
    picture.add(layoutWellSection(project, well, records, borehole, samples[i++], run.width,
                                  run.height, run.sense, run.words));
  });
  picture.close();
  output.commit();
  warnOfDepths(run, hint, sliceLevels(borehole), output, report);
  return 0;
}

}  // namespace borehole
