#include "log_wells.h"

#include <optional>

#include "core/input_error.h"
#include "model/well_picks.h"
#include "frame/well_section.h"
#include "render/log/well_log.h"
#include "render/svg/well_svg.h"
#include "sites/well_path.h"

#include "progress_line.h"

namespace borehole {

int runWells(const WellRun& run, const Project& project, OutputFile& output,
             const std::function<void(const std::string&)>& report) {
  std::optional<WellHeads> heads;
  if (!run.headsFile.empty()) heads = readHeadFile(run.headsFile.c_str(), run.headsFile);
  std::vector<WellPath> wells;
  for (const std::string& file : run.files) {
    std::vector<WellPath> read = readWellFile(file.c_str(), file, heads ? &*heads : nullptr);
    for (WellPath& well : read) wells.push_back(std::move(well));
  }
  // A picture reads the stack along each well's trace as well.
  const bool svg = run.format == LogFormat::svg;
  std::vector<std::vector<SectionSample>> samples;
  std::vector<Location> sampled;
  if (svg) {
    for (const WellPath& well : wells) {
      samples.push_back(wellSamples(well));
      for (const SectionSample& sample : samples.back()) sampled.push_back(sample.at);
    }
  }
  const Borehole borehole = readGrids(project, run.allowNetwork, [&](ReadBuffers& buffers) {
    return readWellGrids(project, wells, run.method, buffers, sampled);
  });
  for (const InputWarning& warning : borehole.warnings) report("warning: " + warning.text());

  std::ostream& out = output.stream();
  if (svg) {
    WellSvgWriter picture(out, wells.size(), run.width, run.height);
    for (std::size_t i = 0; i < wells.size() && out; ++i) {
      picture.add(layoutWellSection(project, wells[i], wellRecords(borehole, wells[i], run.sense),
                                    borehole, samples[i], run.width, run.height, run.sense));
    }
    picture.close();
    output.commit();
    return 0;
  }
  const auto writer = makeWellLogWriter(run.format, out, project);
  writer->begin();
  for (std::size_t i = 0; i < wells.size() && out; ++i) {
    writer->write(wells[i], wellRecords(borehole, wells[i], run.sense));
  }
  writer->end();
  output.commit();
  return 0;
}

}  // namespace borehole
