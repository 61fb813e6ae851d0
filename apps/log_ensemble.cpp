/*
 * Reads every realisation of an ensemble at the run's sites, section samples or wells, and writes
 * the spread of each record over the realisations used, or each realisation's own records.
 * runEnsemble sends a run with well files to runWells and any other to runSites. Each builds a
 * read step, which fills a realisation's slot and its row of the ensembles, and a hand step, which
 * passes the slot through Realisations to use or skip it. eachRealisation drives both over
 * run.threads. After Realisations::finish, the records, band picture or spreads are written and
 * the output committed.
 */
#include "log_ensemble.h"

#include <cmath>
#include <memory>
#include <set>
#include <sstream>

#include "core/input_error.h"
#include "core/text_format.h"
#include "frame/well_section.h"
#include "log_ensemble_tops.h"
#include "model/ensemble/ensemble_reading.h"
#include "model/ensemble/ensemble_stats.h"
#include "model/column/slice_reading.h"
#include "model/wells/well_picks.h"
#include "project/realisations.h"
#include "render/log/ensemble_log.h"
#include "render/log/well_log.h"
#include "render/svg/ensemble_svg.h"
#include "sites/well_path.h"

namespace borehole {
namespace {

using Report = std::function<void(const std::string&)>;

// What the run does with each realisation once it is read, whatever it is
// at: a refusal thrown, or said and counted with --skip-bad; the warnings
// of the readings said, each once.
class Realisations {
public:
  // run and report are held by reference, so both must outlive the object.
  Realisations(const EnsembleRun& run, const Report& report) : run_(run), report_(report) {}

  // Whether realisation i was read and is used.
  bool take(std::size_t i, const RealisationSlot& slot) {
    // i is an index into the run's list, but messages and the used and skipped lists carry the
    // realisation's number: with the list {3, 7}, i = 1 is realisation 7.
    const int number = run_.realisations[i];
    if (slot.error) {
      const std::string message =
          "realisation " + std::to_string(number) + ": " + slot.error->what();
      if (!run_.skipBad) throw InputError("", 0, message);
      report_("warning: " + message + "; skipped (--skip-bad)");
      skipped.push_back(number);
      return false;
    }
    for (const InputWarning& warning : slot.warnings) {
      const std::string text = warning.text();
      // insert's second is false for a text already said, so a warning that many realisations give
      // is reported once.
      if (said_.insert(text).second) report_("warning: " + text);
    }
    used.push_back(number);
    return true;
  }

  // Refuses a run that used none; says how many were used after --skip-bad.
  void finish() const {
    // This also holds for an empty list, where the message counts zero skipped.
    if (used.empty()) {
      throw InputError("", 0, "none of the " + plural(static_cast<long long>(skipped.size()),
                                                      "realisation") +
                                  " listed could be read");
    }
    // The tally is reported only with --skip-bad, since otherwise a bad realisation has already
    // thrown.
    if (!run_.skipBad) return;
    report_(std::to_string(used.size()) + " of " +
            plural(static_cast<long long>(run_.realisations.size()), "realisation") +
            " used, " + std::to_string(skipped.size()) + " skipped");
  }

  // Gives the writers the format, the decimals and the numbers used and skipped, in the order take
  // saw them.
  EnsembleText text() const { return {run_.format, run_.settings.decimals, used, skipped}; }

  std::vector<int> used, skipped;

private:
  const EnsembleRun& run_;
  const Report& report_;
  std::set<std::string> said_;
};

// Each realisation's project, as its number makes it.
Project projectAt(const EnsembleRun& run, const Project& project, std::size_t i) {
  // The project depends on the realisation's number, not its index.
  return realisationProject(project, run.realisations[i]);
}

// The spread of slice k at each of count sites, from site first on, as a
// band's samples: p10, p50 and p90 where some realisation gives a value.
std::vector<std::vector<std::optional<BandSample>>> bandsOf(const SiteEnsemble& ensemble,
                                                            std::size_t first,
                                                            std::size_t count,
                                                            std::size_t slices) {
  // Gives one vector per slice, each with count entries for sites first to first + count - 1. With
  // first = 3, count = 2 and slices = 2, bands[0] and bands[1] each hold sites 3 and 4. A site
  // with no value stays nullopt, so entries keep their place.
  std::vector<std::vector<std::optional<BandSample>>> bands(slices);
  for (std::size_t k = 0; k < slices; ++k) {
    for (std::size_t i = first; i < first + count; ++i) {
      const SiteSpread s = ensemble.spreadAt(i, k);
      bands[k].push_back(s.value ? std::optional<BandSample>({s.value->p10, s.value->p50,
                                                              s.value->p90})
                                 : std::nullopt);
    }
  }
  return bands;
}

int runSites(const EnsembleRun& run, const Project& project, OutputFile& output,
             const Report& report) {
  // A section run is marked by non-empty samples; otherwise run.sites is dereferenced unchecked
  // and must be set.
  const bool section = !run.samples.empty();
  const std::size_t count = section ? run.samples.size() : run.sites->size();
  const auto locationAt = [&](std::size_t i) {
    return section ? run.samples[i].at : Location{(*run.sites)[i].x, (*run.sites)[i].y};
  };
  const auto siteAt = [&](std::size_t i) {
    // A section sample has no name, only its distance along the line.
    return section ? NamedSite{{}, run.samples[i].distance} : run.sites->named(i);
  };
  const auto slices = static_cast<std::size_t>(project.sliceCount());
  // Holds count sites by slices by realisations; read fills row r, and hand drops the rows of a
  // refused realisation.
  SiteEnsemble ensemble(count, slices, run.realisations.size());
  Realisations realisations(run, report);
  std::ostream& out = output.stream();
  RealisationRecords records(out, run.format);
  LogSettings settings = run.settings;
  settings.named = !section && run.sites->hasNames();
  // Runs once for each realisation index r. It writes only its slot and the ensembles' row r.
  const auto read = [&](std::size_t r, RealisationSlot& slot) {
    const Project p = projectAt(run, project, r);
    const Borehole borehole = readBorehole(p, count, locationAt, run.method, slot.buffers);
    slot.warnings = borehole.warnings;
    std::ostringstream text;
    std::unique_ptr<LogWriter> writer;
    // Per-realisation records go into a string kept in the slot; hand adds them to records.
    if (run.perRealisation) {
      writer = makeLogWriter(run.format, text, p, settings);
      writer->begin(count);
    }
    // column and readings are reused across sites, each refilled by columnAt and readingsOf.
    LocationColumn column;
    std::vector<SliceReading> readings;
    for (std::size_t i = 0; i < count; ++i) {
      borehole.columnAt(locationAt(i), column);
      readingsOf(column, run.settings.sense, readings);
      ensemble.set(r, i, readings);
      if (writer) writer->write(siteAt(i), column);
    }
    if (writer) {
      writer->end();
      slot.text = text.str();
    }
  };
  // Returns whether to go on: true after a skip, and otherwise false once the output stream has
  // failed.
  const auto hand = [&](std::size_t r, RealisationSlot& slot) {
    if (!realisations.take(r, slot)) {
      ensemble.drop(r);
      return true;
    }
    if (run.perRealisation) records.add(run.realisations[r], slot.text);
    return static_cast<bool>(out);
  };
  eachRealisation(run.realisations.size(), run.threads, read, hand);
  // Comes after every realisation is handed, so a run that used none throws before any spread is
  // written.
  realisations.finish();
  if (run.perRealisation) {
    records.end();
  } else if (run.format == LogFormat::svg) {
    BandPanel panel;
    panel.title = project.path;
    for (const SectionSample& sample : run.samples) panel.distance.push_back(sample.distance);
    panel.bands = bandsOf(ensemble, 0, count, slices);
    writeBandSvg(out, project, {panel}, run.settings.width, run.settings.height,
                 run.settings.sense, realisations.used.size());
  } else {
    writeSiteSpreads(out, project, count, locationAt, siteAt, ensemble, realisations.text());
  }
  output.commit();
  // Nothing more is reported once the output is closed.
  if (output.closed()) return 0;
  std::size_t outside = 0;
  // Counts each site lying outside a grid of some used realisation once. With 2 of 10 such sites
  // the report reads "2 locations of 10 ..." and a site run exits 1.
  for (std::size_t i = 0; i < count; ++i) outside += ensemble.anyOutside(i);
  if (outside == 0) return 0;
  report(plural(static_cast<long long>(outside), section ? "sample" : "location") + " of " +
         std::to_string(count) +
         " lie outside a grid of some realisation: the outside field counts in how many");
  // Section samples outside a grid are only reported; only a site run gives status 1.
  return section ? 0 : 1;
}

// A well's picture: the band samples of its section and its path.
BandPanel wellPanel(const WellPath& well, const std::vector<SectionSample>& samples,
                    const SiteEnsemble& ensemble, std::size_t first, std::size_t slices,
                    ValueSense sense) {
  BandPanel panel;
  panel.title = well.name;
  for (const SectionSample& sample : samples) panel.distance.push_back(sample.distance);
  panel.bands = bandsOf(ensemble, first, samples.size(), slices);
  // Each station at its length along the well's line, as wellLine joins
  // them; a well that never leaves its head stands in the line's middle.
  double along = 0;
  // along sums the horizontal steps between stations: stations at (0,0), (3,4) and (3,10) stand at
  // 0, 5 and 11.
  for (std::size_t s = 0; s < well.stations.size(); ++s) {
    const Station& station = well.stations[s];
    if (s > 0) {
      along += std::hypot(station.x - well.stations[s - 1].x, station.y - well.stations[s - 1].y);
    }
    // In the depth sense the path follows TVDSS, otherwise the station's elevation.
    panel.path.push_back({along, sense == ValueSense::depth ? station.tvdss : station.elevation()});
  }
  // A vertical well has along 0 at every station. Each point is then set to half the line's last
  // distance, 200 for a line of 400.
  if (along == 0) {
    const double middle = wellLine(well).distances.back() / 2;
    for (auto& point : panel.path) point.first = middle;
  }
  return panel;
}

int runWells(const EnsembleRun& run, const Project& project, OutputFile& output,
             const Report& report) {
  std::optional<WellHeads> heads;
  // The heads table is optional; WellFiles gets a null pointer without it.
  if (!run.headsFile.empty()) heads = readHeadFile(run.headsFile.c_str(), run.headsFile);
  // The wells stand in memory: every realisation reads them.
  std::vector<WellPath> wells;
  WellFiles files(run.wellFiles, heads ? &*heads : nullptr);
  files.each([&wells](const WellPath& well) { wells.push_back(well); });
  const bool svg = run.format == LogFormat::svg;
  // A picture also reads the stack along each well's trace.
  std::vector<std::vector<SectionSample>> samples;
  std::vector<Location> sampled;
  // Trace samples are only needed for a picture. sampled holds every well's samples end to end.
  if (svg) {
    for (const WellPath& well : wells) {
      samples.push_back(wellSamples(well));
      for (const SectionSample& sample : samples.back()) sampled.push_back(sample.at);
    }
  }
  const auto slices = static_cast<std::size_t>(project.sliceCount());
  WellEnsemble ensemble(wells.size(), slices, run.realisations.size());
  // Without a picture no sample is read, so this ensemble is sized with no realisations.
  SiteEnsemble along(sampled.size(), slices, svg ? run.realisations.size() : 0);
  std::optional<EnsembleTops> tops;
  if (!run.topsFile.empty()) {
    // Built before any grid is read, so a bad tops file or an unknown observed TVDSS ends the run
    // early.
    tops.emplace(run.topsFile, project, wells, run.settings.sense, run.realisations.size(), output,
                 report);
  }
  Realisations realisations(run, report);
  std::ostream& out = output.stream();
  RealisationRecords records(out, run.format);
  const auto read = [&](std::size_t r, RealisationSlot& slot) {
    const Project p = projectAt(run, project, r);
    // sampled is passed so that one read of the grids also serves the trace samples.
    const Borehole borehole = readWellGrids(p, wells, run.method, slot.buffers, sampled);
    slot.warnings = borehole.warnings;
    std::ostringstream text;
    std::unique_ptr<WellLogWriter> writer;
    if (run.perRealisation) {
      writer = run.settings.wide
                   ? makeTopsWriter(run.format, text, p, run.settings.columns, run.pick,
                                    run.settings.sense, run.settings.decimals)
                   : makeWellLogWriter(run.format, text, p, run.settings.columns,
                                       run.settings.decimals);
      writer->begin();
    }
    for (std::size_t w = 0; w < wells.size(); ++w) {
      // Each well's picks are computed once and shared by the spreads, the tops and the writer.
      const std::vector<WellRecord> picks = wellRecords(borehole, wells[w], run.settings.sense);
      ensemble.set(r, w, wells[w], picks);
      if (tops) tops->set(r, w, picks);
      if (writer) writer->write(wells[w], picks);
    }
    LocationColumn column;
    std::vector<SliceReading> readings;
    for (std::size_t i = 0; i < sampled.size(); ++i) {
      borehole.columnAt(sampled[i], column);
      readingsOf(column, run.settings.sense, readings);
      along.set(r, i, readings);
    }
    if (writer) {
      writer->end();
      slot.text = text.str();
    }
  };
  // A refused realisation is dropped from every ensemble it was set in.
  const auto hand = [&](std::size_t r, RealisationSlot& slot) {
    if (!realisations.take(r, slot)) {
      ensemble.drop(r);
      if (svg) along.drop(r);
      if (tops) tops->drop(r);
      return true;
    }
    if (run.perRealisation) records.add(run.realisations[r], slot.text);
    return static_cast<bool>(out);
  };
  eachRealisation(run.realisations.size(), run.threads, read, hand);
  realisations.finish();
  if (run.perRealisation) {
    records.end();
  } else if (svg) {
    std::vector<BandPanel> panels;
    // first walks the wells' offsets in sampled: wells with 3 and 5 samples start at 0 and 3.
    std::size_t first = 0;
    for (std::size_t w = 0; w < wells.size(); ++w) {
      panels.push_back(wellPanel(wells[w], samples[w], along, first, slices, run.settings.sense));
      first += samples[w].size();
    }
    writeBandSvg(out, project, panels, run.settings.width, run.settings.height,
                 run.settings.sense, realisations.used.size());
  } else if (tops) {
    tops->write(out, project, realisations.text());
  } else {
    writeWellSpreads(out, project, wells, ensemble, realisations.text());
  }
  output.commit();
  // Wells the tops table names but the run lacks are reported after the output, and only if it was
  // not closed.
  if (tops && !output.closed()) {
    for (const InputWarning& w : tops->unknownWells()) report("warning: " + w.text());
  }
  // Unlike runSites, no outside count is kept, so the status is 0.
  return 0;
}

}  // namespace

int runEnsemble(const EnsembleRun& run, const Project& project, OutputFile& output,
                const std::function<void(const std::string&)>& report) {
  // A project whose grid paths hold no realisation field still runs, with the same grids for every
  // realisation.
  if (!hasRealisationField(project)) {
    report("warning: no grid path of " + project.path + " holds " + kRealisationField +
           ": every realisation reads the same grids");
  }
  // Well files take precedence over sites and section samples.
  if (!run.wellFiles.empty()) return runWells(run, project, output, report);
  return runSites(run, project, output, report);
}

}  // namespace borehole
