// The observed tops of an ensemble's wells run (--tops with
// --realisations): the tops read and matched to the wells once, each
// realisation's picks matched to them as it is read, and each top's spread
// of dz over the realisations written.
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/input_error.h"
#include "core/value_sense.h"
#include "model/ensemble/tops_spread.h"
#include "model/wells/well_record.h"
#include "project/project.h"
#include "render/log/ensemble_log.h"
#include "render/output_file.h"
#include "sites/observed_tops.h"
#include "sites/well_path.h"

namespace borehole {

class EnsembleTops {
public:
  // Reads topsFile ("-": standard input) and matches its tops to wells
  // (which must outlive it), saying through report each surface of no
  // slice. Throws InputError for a tops file that cannot be read, one that
  // output would replace, and a top whose observed TVDSS cannot be known.
  EnsembleTops(const std::string& topsFile, const Project& project,
               const std::vector<WellPath>& wells, ValueSense sense, std::size_t realisations,
               const OutputFile& output, const std::function<void(const std::string&)>& report);

  // The picks of realisation along well (its index among the wells).
  // Calls for different realisations may run on several threads.
  void set(std::size_t realisation, std::size_t well, const std::vector<WellRecord>& picks);
  void drop(std::size_t realisation) { ensemble_.drop(realisation); }

  // Writes each top's spread, the wells in their order, each well's tops
  // in the table's.
  void write(std::ostream& out, const Project& project, const EnsembleText& text) const;

  // One warning for each well the table names that the run has none of.
  const std::vector<InputWarning>& unknownWells() const { return unknownWells_; }

private:
  ObservedTops tops_;
  const std::vector<WellPath>& wells_;
  ValueSense sense_;
  std::vector<TopSpreadRow> rows_;   // each top's observed side, in the run's order
  std::vector<std::size_t> firstOf_;  // each well's first row, and one past the last
  TopsEnsemble ensemble_;
  std::vector<InputWarning> unknownWells_;
};

}  // namespace borehole
