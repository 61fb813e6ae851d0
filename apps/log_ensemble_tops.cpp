/*
 * Keeps the observed tops of an ensemble's wells run. The constructor reads and matches the tops
 * once into rows grouped by well. set then computes each realisation's residuals for one well's
 * rows, drop removes a refused realisation, and write fills each row's spread for output.
 */
#include "log_ensemble_tops.h"

namespace borehole {
namespace {

ObservedTops readTops(const std::string& topsFile, const OutputFile& output) {
  const bool fromInput = topsFile == "-";
  // Refuses an output that would overwrite the tops file before reading it.
  if (!fromInput && output.replaces(topsFile)) {
    throw InputError(topsFile, 0, "cannot write: it is the tops file of the run");
  }
  return readTopsFile(fromInput ? "/dev/stdin" : topsFile.c_str(),
                      fromInput ? "standard input" : topsFile);
}

}  // namespace

EnsembleTops::EnsembleTops(const std::string& topsFile, const Project& project,
                           const std::vector<WellPath>& wells, ValueSense sense,
                           std::size_t realisations, const OutputFile& output,
                           const std::function<void(const std::string&)>& report)
    : tops_(readTops(topsFile, output)), wells_(wells), sense_(sense), ensemble_(0, 0) {
  TopsMatch match(tops_, project);
  for (const InputWarning& w : match.unknownSurfaces()) report("warning: " + w.text());
  // Matched against no pick, each top gives its observed side, and a top
  // whose TVDSS cannot be known is refused before any grid is read.
  for (const WellPath& well : wells) {
    // firstOf_ records where each well's rows start. With wells of 2 and 3 tops it becomes {0, 2,
    // 5}.
    firstOf_.push_back(rows_.size());
    // Empty picks give each top's observed side alone.
    for (const TopResidual& r : match.residuals(well, {}, sense)) {
      rows_.push_back({well.name, r, {}});
    }
  }
  // This final entry lets set bound the last well's rows by firstOf_[well + 1].
  firstOf_.push_back(rows_.size());
  unknownWells_ = match.finish();
  ensemble_ = TopsEnsemble(rows_.size(), realisations);
}

void EnsembleTops::set(std::size_t realisation, std::size_t well,
                       const std::vector<WellRecord>& picks) {
  for (std::size_t i = firstOf_[well]; i < firstOf_[well + 1]; ++i) {
    const TopResidual& observed = rows_[i].observed;
    ensemble_.set(realisation, i,
                  topResidual(tops_.tops[observed.top], observed.top, tops_.label,
                              observed.slice, wells_[well], picks, sense_));
  }
}

void EnsembleTops::write(std::ostream& out, const Project& project,
                         const EnsembleText& text) const {
  // Works on a copy, so write stays const and rows_ keeps no spread.
  std::vector<TopSpreadRow> rows = rows_;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].spread = ensemble_.spreadAt(i, rows[i].observed.observedTvdss);
  }
  writeTopSpreads(out, project, rows, text);
}

}  // namespace borehole
