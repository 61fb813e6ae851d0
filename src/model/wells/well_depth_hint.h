// Whether the picks of a run of deviated wells look like grids of depths
// read as elevations: every surface then stands high above the paths (or
// far below them), so that no well crosses any slice, while the values grow
// down the stack as depths do.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/column/column.h"
#include "model/wells/well_record.h"

namespace borehole {

// A slice's level: the median of the values its grid read that are neither
// blank nor infinite or NaN; none when there is no such value. For the nodes
// wells pass over, it stands for the surface where they are.
std::optional<double> sliceLevel(const SliceGrid& slice);
// Each slice's level, in project order.
std::vector<std::optional<double>> sliceLevels(const Borehole& borehole);

class WellDepthHint {
public:
  // The records of one well, on every slice.
  void add(const std::vector<WellRecord>& records);
  // What to warn of, when the records added and levels (each slice's, top
  // slice first) look like depths read as elevations: no record is a pick
  // or a blank, every above or below record is on one and the same side
  // (outside records say nothing), and the levels that are known (two at
  // least) grow from each slice to the next. None otherwise.
  std::optional<std::string> warning(const std::vector<std::optional<double>>& levels) const;

private:
  bool crossing_ = false;  // some record is a pick or a blank
  std::size_t above_ = 0, below_ = 0;
};

}  // namespace borehole
