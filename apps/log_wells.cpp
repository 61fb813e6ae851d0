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
  // The wells are read from their files again for each pass (each lattice's
  // nodes, then the records), a well at a time: however many there are,
  // only one well stands in memory (but for a table whose wells' records
  // are mixed, read whole).
  const EachWell eachWell = [&](const WellVisitor& visit) {
    for (const std::string& file : run.files) {
      readWellFile(file.c_str(), file, heads ? &*heads : nullptr, visit);
    }
  };
  // A picture reads the stack along each well's trace as well.
  const bool svg = run.format == LogFormat::svg;
  std::vector<std::vector<SectionSample>> samples;
  std::vector<Location> sampled;
  if (svg) {
    eachWell([&](const WellPath& well) {
      samples.push_back(wellSamples(well));
      for (const SectionSample& sample : samples.back()) sampled.push_back(sample.at);
    });
  }
  const Borehole borehole = readGrids(project, run.allowNetwork, [&](ReadBuffers& buffers) {
    return readWellGrids(project, eachWell, run.method, buffers, sampled);
  });
  for (const InputWarning& warning : borehole.warnings) report("warning: " + warning.text());

  std::ostream& out = output.stream();
  std::size_t i = 0;
  if (svg) {
    WellSvgWriter picture(out, samples.size(), run.width, run.height);
    eachWell([&](const WellPath& well) {
      if (!out) return;
      picture.add(layoutWellSection(project, well, wellRecords(borehole, well, run.sense),
                                    borehole, samples[i++], run.width, run.height, run.sense));
    });
    picture.close();
  } else {
    const auto writer = makeWellLogWriter(run.format, out, project);
    writer->begin();
    eachWell([&](const WellPath& well) {
      if (out) writer->write(well, wellRecords(borehole, well, run.sense));
    });
    writer->end();
  }
  output.commit();
  return 0;
}

}  // namespace borehole
