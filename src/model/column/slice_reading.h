// What one slice shows at one location, as every output states it: its
// status, value and thickness, and the band of the four nodes around it,
// by the sense the values run in.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/value_sense.h"
#include "model/column/column.h"

namespace borehole {

enum class SliceStatus {
  ok,
  blank,     // the value is blanked (or meets a blanked node)
  crossing,  // the thickness is negative: the next surface lies above it
  outside,   // the location lies outside the grid
};
const char* statusName(SliceStatus status);
// What a crossing at slice k says, by name: "slice K+1 'NEXT' lies above
// slice K 'NAME'", names[i] being slice i's name as the output shows it;
// k + 1 < names.size().
std::string crossingWords(const std::vector<std::string>& names, std::size_t k);

using Span = std::pair<double, double>;  // lowest, highest

struct SliceReading {
  SliceStatus status;
  std::optional<double> value;      // none when blank or outside
  std::optional<double> thickness;  // how far slice k+1 lies below slice
                                    // k (downwardDistance); none for the
                                    // last slice or where a value is none
  std::optional<Span> band;         // the four nodes' values; none where
                                    // any is blank or not finite
  std::optional<Span> thicknessBand;  // the four nodes' thicknesses; where
                                      // the two grids' lattices differ,
                                      // the range the two bands allow
};

// The readings of every slice of one location, in project order: one per
// slice of the column. Thicknesses follow sense: value(k) - value(k+1) for
// elevations, value(k+1) - value(k) for depths, so that a column listed top
// first has positive thicknesses in either sense and a slice is crossing
// where its thickness is negative. Values and value bands are as the grids
// hold them.
std::vector<SliceReading> readingsOf(const LocationColumn& column,
                                     ValueSense sense = ValueSense::elevation);
// The same into readings, whose storage is used again.
void readingsOf(const LocationColumn& column, ValueSense sense,
                std::vector<SliceReading>& readings);

// Whether the thicknesses of a run's locations all come out negative, as
// they do where grids of depths are read as elevations: fed the readings
// of each location in turn.
class ThicknessSigns {
public:
  void add(const std::vector<SliceReading>& readings);
  // What other saw, as if its readings were added here: the signs of a run
  // taken in parts add up to those of the whole.
  void add(const ThicknessSigns& other);
  // Whether every thickness added is below 0, and there are at least two:
  // a single negative thickness is what one crossing looks like (a column
  // of two slices), not yet a sign that the values run the other way.
  bool seemDepths() const { return negative_ >= 2 && !other_; }
  // Whether seemDepths can no longer become true: readings need not be
  // added any more.
  bool settled() const { return other_; }

private:
  std::size_t negative_ = 0;
  bool other_ = false;
};

}  // namespace borehole
