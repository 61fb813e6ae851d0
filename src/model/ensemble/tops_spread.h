// Observed tops over an ensemble: each top's difference from the model's
// pick in each realisation, and its spread over the realisations used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/ensemble/ensemble_stats.h"
#include "model/ties/tops_residuals.h"

namespace borehole {

// One observed top over the realisations used.
struct TopSpread {
  std::size_t n = 0;  // realisations where the top has a pick, and so a dz
  std::optional<Spread> dz, modelTvdss;
  // Whether the observed TVDSS lies within [P10, P90] of the model's TVDSS
  // (both ends in); none when n = 0 or the top has no observed TVDSS.
  std::optional<bool> within;
};

// What each of a list of realisations shows of a run's observed tops: the
// dz and the model's TVDSS of each top's pick (NaN where it has none).
class TopsEnsemble {
public:
  TopsEnsemble(std::size_t tops, std::size_t realisations);
  // The residual of top (its index in the run's rows) in realisation.
  // Calls for different realisations may run on several threads.
  void set(std::size_t realisation, std::size_t top, const TopResidual& residual);
  // Leaves realisation out of every spread (one that could not be read).
  void drop(std::size_t realisation) { used_[realisation] = 0; }
  // The spread of top over the realisations not dropped, observedTvdss
  // being where its well found it.
  TopSpread spreadAt(std::size_t top, const std::optional<double>& observedTvdss) const;

private:
  std::size_t realisations_;
  std::vector<double> dz_, modelTvdss_;  // realisations_ per top
  std::vector<uint8_t> used_;
};

}  // namespace borehole
