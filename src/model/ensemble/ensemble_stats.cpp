/*
 * Reduces per-realisation readings to order statistics. Each store is a flat array of records, one
 * per site or well and slice, and each record holds realisations_ consecutive entries, NaN where a
 * realisation gave nothing. set writes one realisation's entries, and drop clears its flag in
 * used_. spreadAt gathers the flagged entries of one record and passes them to spreadOf, which
 * removes the NaNs.
 */
#include "model/ensemble/ensemble_stats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace borehole {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

}  // namespace

double quantileOf(const std::vector<double>& sorted, double q) {
  // With five values and q = 0.1, h = 0.4 gives a + 0.4 d from x[0] and x[1]; with q = 0.9, h =
  // 3.6 gives b - 0.4 d from x[3] and x[4].
  const double h = static_cast<double>(sorted.size() - 1) * q;
  const double below = std::floor(h);
  const auto lo = static_cast<std::size_t>(below);
  // The clamp matters at q = 1, where lo is already the last index.
  const std::size_t hi = std::min(lo + 1, sorted.size() - 1);
  const double t = h - below;
  const double a = sorted[lo], b = sorted[hi];
  const double d = b - a;
  return t >= 0.5 ? b - d * (1 - t) : a + d * t;
}

std::optional<Spread> spreadOf(std::vector<double>& values) {
  // NaN has no order, so it is removed before the sort and the sums.
  values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return std::isnan(v); }),
               values.end());
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  Spread s;
  s.n = values.size();
  const double n = static_cast<double>(s.n);
  s.min = values.front();
  s.max = values.back();
  double shifted = 0;
  // For 1, 2 and 6 the offsets sum to 6, so the mean is 3, and the squares 4 + 1 + 9 give std =
  // sqrt(14 / 3).
  for (const double v : values) shifted += v - s.min;
  s.mean = s.min + shifted / n;
  double squares = 0;
  for (const double v : values) squares += (v - s.mean) * (v - s.mean);
  s.std = std::sqrt(squares / n);
  s.p10 = quantileOf(values, 0.1);
  s.p50 = quantileOf(values, 0.5);
  s.p90 = quantileOf(values, 0.9);
  return s;
}

SiteEnsemble::SiteEnsemble(std::size_t sites, std::size_t slices, std::size_t realisations)
    : slices_(slices),
      realisations_(realisations),
      values_(sites * slices * realisations, kNone),
      thicknesses_(sites * slices * realisations, kNone),
      statuses_(sites * slices * realisations, 0),
      used_(realisations, 1) {}

void SiteEnsemble::set(std::size_t realisation, std::size_t site,
                       const std::vector<SliceReading>& readings) {
  for (std::size_t k = 0; k < readings.size() && k < slices_; ++k) {
    // With 3 slices and 10 realisations, site 2, slice 1, realisation 4 is entry (2 * 3 + 1) * 10
    // + 4 = 74.
    const std::size_t i = at(site, k) * realisations_ + realisation;
    const SliceReading& r = readings[k];
    values_[i] = r.value.value_or(kNone);
    thicknesses_[i] = r.thickness.value_or(kNone);
    statuses_[i] = static_cast<uint8_t>(r.status);
  }
}

SiteSpread SiteEnsemble::spreadAt(std::size_t site, std::size_t k) const {
  SiteSpread spread;
  std::vector<double> values, thicknesses;
  const std::size_t first = at(site, k) * realisations_;
  for (std::size_t r = 0; r < realisations_; ++r) {
    if (!used_[r]) continue;
    values.push_back(values_[first + r]);
    thicknesses.push_back(thicknesses_[first + r]);
    // Statuses are tallied for every used realisation, whether its value is NaN or not, while n
    // counts only the defined values.
    ++spread.statuses[statuses_[first + r]];
  }
  spread.value = spreadOf(values);
  spread.thickness = spreadOf(thicknesses);
  spread.n = spread.value ? spread.value->n : 0;
  return spread;
}

bool SiteEnsemble::anyOutside(std::size_t site) const {
  const auto outside = static_cast<uint8_t>(SliceStatus::outside);
  for (std::size_t k = 0; k < slices_; ++k) {
    const std::size_t first = at(site, k) * realisations_;
    for (std::size_t r = 0; r < realisations_; ++r) {
      if (used_[r] && statuses_[first + r] == outside) return true;
    }
  }
  return false;
}

WellEnsemble::WellEnsemble(std::size_t wells, std::size_t slices, std::size_t realisations)
    : slices_(slices),
      realisations_(realisations),
      mds_(wells * slices * realisations, kNone),
      tvdss_(wells * slices * realisations, kNone),
      used_(realisations, 1) {}

void WellEnsemble::set(std::size_t realisation, std::size_t well, const WellPath& path,
                       const std::vector<WellRecord>& records) {
  for (const WellRecord& record : records) {
    if (record.status != WellStatus::ok || !record.down) continue;
    if (record.slice < 0 || static_cast<std::size_t>(record.slice) >= slices_) continue;
    const std::size_t i = at(well, static_cast<std::size_t>(record.slice)) * realisations_ +
                          realisation;
    // Records come in MD order: the first down pick is the first met.
    if (!std::isnan(mds_[i]) && mds_[i] <= record.md) continue;
    // An entry is replaced only while empty or by a smaller MD, so it keeps the smallest MD seen.
    mds_[i] = record.md;
    tvdss_[i] = path.at(record.md).tvdss;
  }
}

WellSpread WellEnsemble::spreadAt(std::size_t well, std::size_t k) const {
  WellSpread spread;
  std::vector<double> mds, tvdss;
  std::size_t inverted = 0;
  const bool last = k + 1 >= slices_;
  const std::size_t first = at(well, k) * realisations_;
  const std::size_t next = last ? 0 : at(well, k + 1) * realisations_;
  for (std::size_t r = 0; r < realisations_; ++r) {
    if (!used_[r]) continue;
    // n counts every used realisation, met or not: 10 used with 7 picks gives pPenetrated 0.7.
    ++spread.n;
    mds.push_back(mds_[first + r]);
    tvdss.push_back(tvdss_[first + r]);
    // NaN on either side compares false: a slice not met is not inverted.
    if (!last && mds_[first + r] > mds_[next + r]) ++inverted;
  }
  spread.md = spreadOf(mds);
  spread.tvdss = spreadOf(tvdss);
  if (spread.n == 0) return spread;
  const double n = static_cast<double>(spread.n);
  spread.pPenetrated = static_cast<double>(spread.md ? spread.md->n : 0) / n;
  // pInverted is taken over all used realisations, not only those that meet both slices.
  if (!last) spread.pInverted = static_cast<double>(inverted) / n;
  return spread;
}

}  // namespace borehole
