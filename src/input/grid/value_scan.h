// The streaming read of a text grid's values at given nodes: one pass
// through a small buffer or, for a large regular file, a pass on each of
// two threads, the second's field numbers resolved once the first's count
// is known. The result is the same in every case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "input/grid/grid_file.h"
#include "input/grid/grid_source.h"

namespace borehole {

// How the scan reads. The defaults serve the programs; tests change them to
// reach every chunk boundary and split point.
struct ScanOptions {
  std::size_t chunkBytes = std::size_t{1} << 20;  // taken within 1 ... 1 MiB
  int64_t splitMinBytes = int64_t{8} << 20;       // fewer bytes of values: one thread
  int64_t splitAt = -1;         // >= 0: split there (within the values), whatever the size
  int64_t checkpointBytes = 0;  // the second thread's count granularity; 0: from the size
};

// Where a grid's values start, as its header left them.
struct ValueSection {
  std::string path;
  int32_t columns = 0, rows = 0;
  int64_t offset = 0;     // of the first byte after the header
  uint64_t lineEnds = 0;  // the LFs before it
  char byteBefore = 0;    // the byte before it (0 when none)
  std::string prefix;     // a stream's bytes from offset on that the header took
};

// Reads the values of nodes (ascending, without repeats, each below columns
// x rows) from file into out, one per node, and the line of each into
// lines. Throws InputError when the file cannot be read, when a value field
// before the last node's is longer than kMaxFieldBytes, or when the text
// holds fewer values than columns x rows.
void scanValues(GridFile& file, ReadBuffers& buffers, const ValueSection& section,
                const ScanOptions& options, const std::vector<int32_t>& nodes,
                std::vector<NodeValue>& out, std::vector<int32_t>& lines);

}  // namespace borehole
