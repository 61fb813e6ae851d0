// The streaming read of a text grid's values at given nodes. The value
// section is read in chunks that one thread, or for a large regular file
// two, take in turn: each thread counts its chunk, takes its place in the
// text's order (value_chain.h) as soon as the chunk before has, and then
// converts the wanted fields inside it. Every byte is read once, and the
// result is the same however the chunks fall and whichever thread takes
// them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "grid/grid_file.h"
#include "grid/grid_source.h"
#include "grid/surfer_text/scan/value_chain.h"

namespace borehole {

// How the scan reads. The defaults serve the programs; tests change them to
// reach every chunk boundary with one thread and with two.
struct ScanOptions {
  std::size_t chunkBytes = std::size_t{1} << 20;  // taken within 1 ... 1 MiB
  int64_t parallelMinBytes = int64_t{8} << 20;    // fewer bytes of values: one thread
  int threads = 0;  // 1 or 2: that many for a regular file, whatever its size; 0: by the size
  // The longest run of separators allowed between two values (and before
  // the first): no grid needs more, and an endless stream of spaces or blank
  // lines stops here. Chunks are no larger.
  std::size_t maxSeparatorBytes = std::size_t{64} << 20;
};

// Reads the values of nodes (ascending, without repeats, each below columns
// x rows) from file into out, one per node, and the line of each into
// lines; then counts the fields after the last value, up to about
// options.maxSeparatorBytes past it, and returns what it found beyond
// columns x rows. Throws InputError when the file cannot be read up to the
// last value, when a value field up to the last node's is longer than
// kMaxFieldBytes or a run of separators before it longer than
// options.maxSeparatorBytes, or when the text holds fewer values than
// columns x rows.
ExtraValues scanValues(GridFile& file, ReadBuffers& buffers, const ValueSection& section,
                       const ScanOptions& options, const std::vector<int32_t>& nodes,
                       std::vector<NodeValue>& out, std::vector<int32_t>& lines);

}  // namespace borehole
