/*
 * Holds each top's dz and model TVDSS per realisation in flat arrays, realisations_ entries per
 * top, and sums a top up over the realisations not dropped.
 */
#include "model/ensemble/tops_spread.h"

#include <limits>

namespace borehole {

// modelTvdss_ is copied from dz_ while dz_ is still all NaN, which gives it the same size and
// contents.
TopsEnsemble::TopsEnsemble(std::size_t tops, std::size_t realisations)
    : realisations_(realisations),
      dz_(tops * realisations, std::numeric_limits<double>::quiet_NaN()),
      modelTvdss_(dz_),
      used_(realisations, 1) {}

void TopsEnsemble::set(std::size_t realisation, std::size_t top, const TopResidual& residual) {
  // A residual lacking either number writes neither, so the two entries stay missing together.
  if (!residual.dz || !residual.modelTvdss) return;
  const std::size_t i = top * realisations_ + realisation;
  dz_[i] = *residual.dz;
  modelTvdss_[i] = *residual.modelTvdss;
}

TopSpread TopsEnsemble::spreadAt(std::size_t top,
                                 const std::optional<double>& observedTvdss) const {
  std::vector<double> dz, tvdss;
  const std::size_t first = top * realisations_;
  for (std::size_t r = 0; r < realisations_; ++r) {
    if (!used_[r]) continue;
    dz.push_back(dz_[first + r]);
    tvdss.push_back(modelTvdss_[first + r]);
  }
  TopSpread spread;
  spread.dz = spreadOf(dz);
  spread.modelTvdss = spreadOf(tvdss);
  spread.n = spread.dz ? spread.dz->n : 0;
  if (spread.modelTvdss && observedTvdss) {
    spread.within = *observedTvdss >= spread.modelTvdss->p10 &&
                    *observedTvdss <= spread.modelTvdss->p90;
  }
  return spread;
}

}  // namespace borehole
