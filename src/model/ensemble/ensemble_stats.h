// The spread of an ensemble: what each realisation shows at each record
// (a location's slice, a well's slice), held as one number a realisation,
// and the order statistics of each record over the realisations read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/column/slice_reading.h"
#include "model/wells/well_record.h"
#include "sites/well_path.h"

namespace borehole {

// The order statistics of a sample of n >= 1 values.
struct Spread {
  std::size_t n = 0;
  double mean = 0;
  double std = 0;  // the population's: the root of the mean squared deviation
  double min = 0, p10 = 0, p50 = 0, p90 = 0, max = 0;
};

// The q-th quantile (0 <= q <= 1) of sorted (ascending, not empty), linear
// between order statistics: at h = (n - 1) q, x[floor h] and the next value
// weighed by the fraction of h. p10 is q = 0.1, the smaller value.
// - n = 1: the one value, for every q;
// - h whole: that order statistic exactly;
// - a fraction of 1/2 or more is taken back from the upper value, so that
//   two equal values give that value exactly.
double quantileOf(const std::vector<double>& sorted, double q);

// The spread of the values of values that are not NaN; none when none is.
// The mean is taken from the smallest value, so that equal values give it
// exactly and a std of 0. values is reordered.
std::optional<Spread> spreadOf(std::vector<double>& values);

// A location's slice over the realisations used.
struct SiteSpread {
  std::size_t n = 0;  // realisations where the value is defined
  std::optional<Spread> value, thickness;
  std::array<std::size_t, 4> statuses{};  // of each SliceStatus, by its number
};

// What each of a list of realisations shows at sites x slices locations'
// slices: its value and its thickness (NaN where none) and its status.
class SiteEnsemble {
public:
  SiteEnsemble(std::size_t sites, std::size_t slices, std::size_t realisations);
  // The readings of realisation (its index in the list) at site, one per
  // slice. Calls for different realisations may run on several threads.
  void set(std::size_t realisation, std::size_t site, const std::vector<SliceReading>& readings);
  // Leaves realisation out of every spread (one that could not be read).
  void drop(std::size_t realisation) { used_[realisation] = 0; }
  // The spread of slice k at site over the realisations not dropped.
  SiteSpread spreadAt(std::size_t site, std::size_t k) const;
  // Whether some slice at site lies outside its grid in some realisation
  // not dropped.
  bool anyOutside(std::size_t site) const;

private:
  std::size_t at(std::size_t site, std::size_t k) const { return site * slices_ + k; }
  std::size_t slices_, realisations_;
  std::vector<double> values_, thicknesses_;  // realisations_ per record
  std::vector<uint8_t> statuses_;
  std::vector<uint8_t> used_;
};

// A well's slice over the realisations used.
struct WellSpread {
  std::size_t n = 0;           // realisations used
  double pPenetrated = 0;      // the fraction with a down pick
  std::optional<Spread> md, tvdss;  // of the first down pick
  std::optional<double> pInverted;  // none for the last slice
};

// What each of a list of realisations shows of wells x slices: the MD and
// the TVDSS of each slice's first down pick along each well (NaN where
// there is none).
class WellEnsemble {
public:
  WellEnsemble(std::size_t wells, std::size_t slices, std::size_t realisations);
  // The records of realisation at well (its index in the run), as
  // wellRecords gives them; the TVDSS of a pick is the path's at its MD.
  // Calls for different realisations may run on several threads.
  void set(std::size_t realisation, std::size_t well, const WellPath& path,
           const std::vector<WellRecord>& records);
  void drop(std::size_t realisation) { used_[realisation] = 0; }
  // The spread of slice k along well: p_inverted is the fraction of the
  // realisations where the well meets slice k's first down pick at a
  // greater MD than slice k + 1's (both present), the slice lying below
  // the next one along the well.
  WellSpread spreadAt(std::size_t well, std::size_t k) const;

private:
  std::size_t at(std::size_t well, std::size_t k) const { return well * slices_ + k; }
  std::size_t slices_, realisations_;
  std::vector<double> mds_, tvdss_;
  std::vector<uint8_t> used_;
};

}  // namespace borehole
