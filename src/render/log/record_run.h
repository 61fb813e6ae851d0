// The records of a run of many locations, made on every core: the columns
// are read and formatted block by block on a few threads, and the blocks
// written in order, so that the output is the one a single thread writes.
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <vector>

#include "core/ordered_blocks.h"
#include "model/column/column.h"
#include "model/column/slice_reading.h"
#include "render/log/log_format.h"
#include "sites/locations.h"

namespace borehole {

// What a run of records saw besides its records, up to the block whose
// write failed, that block included.
struct RecordTally {
  std::size_t outside = 0;  // the locations some grid does not hold
  std::vector<std::size_t> outsideOfSlice;  // of them, those outside slice k's grid
  ThicknessSigns signs;  // every location's thicknesses read as elevations, when asked

  // What a later part of the same run saw, added.
  void add(const RecordTally& other);
};

// What the records of a run are made of: count locations from the run's
// first-th (records first ... first + count - 1 of the run), location i at
// locationAt(i) with what its record names in siteAt(i), their columns read
// from borehole. Both functions are called from several threads at once.
struct RecordRun {
  std::size_t first = 0;
  std::size_t count = 0;
  std::function<Location(std::size_t)> locationAt;
  std::function<NamedSite(std::size_t)> siteAt;
  bool signs = false;     // tally the thickness signs (RecordTally::signs)
  // Called with each of the first said locations that some grid does not
  // hold, in order, on the calling thread, before their records are written.
  std::function<void(std::size_t)> sayOutside;
  std::size_t said = 0;
};

// What the records of a list's parts are made with, kept from one part to
// the next: the threads, and the blocks of text held for their turn. The
// blocks held at once take about kHeldBytes in all, whatever the threads:
// a block takes as many locations as fit its share, by the bytes a
// location's records have taken so far.
class RecordBlocks {
public:
  static constexpr std::size_t kHeldBytes = std::size_t{8} << 20;

  // On recordThreads() threads, or on threads; start starts each.
  RecordBlocks();
  explicit RecordBlocks(unsigned threads, StartThread start = startThread);
  ~RecordBlocks();
  RecordBlocks(const RecordBlocks&) = delete;
  RecordBlocks& operator=(const RecordBlocks&) = delete;

  unsigned threads() const { return threads_; }
  // The locations a block of the next part takes.
  std::size_t blockSites() const;
  // The bytes the blocks' text holds now, all slots together.
  std::size_t heldBytes() const;

  // Writes the run's records through writer, in order, after its begin and
  // before its end, until a write fails (the writer's stream tells).
  RecordTally write(LogWriter& writer, std::ostream& out, const Borehole& borehole,
                    const RecordRun& run);

private:
  struct Slot;
  unsigned threads_;
  OrderedBlocks pool_;
  std::vector<Slot> slots_;
  // The bytes and the locations written through blocks so far.
  std::size_t bytes_ = 0, sites_ = 0;
};

// One run of records on blocks of its own.
RecordTally writeRecords(LogWriter& writer, std::ostream& out, const Borehole& borehole,
                         const RecordRun& run);

}  // namespace borehole
