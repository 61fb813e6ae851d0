// libFuzzer target: the token readers, IRAP classic ASCII and ZMAP+, on any
// bytes, through the factory that tells the format (so the tests of the
// format's look run too), read from an in-memory file. A text reader checks
// its values only as it streams them, so reading may refuse; but a grid
// that reads gives one value for every node asked.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/input_error.h"
#include "grid/open_grid.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static borehole::ReadBuffers buffers;
  const borehole::MemoryFile file(data, size);
  try {
    const std::unique_ptr<borehole::GridSource> grid = borehole::openGrid(file.path(), buffers);
    const borehole::GridLattice& lattice = grid->lattice();
    if (lattice.ncols < 1 || lattice.nrows < 1 || lattice.nodeCount() > INT32_MAX) __builtin_trap();
    const std::vector<int32_t> nodes = borehole::someNodes(lattice.nodeCount(), 16);
    std::vector<borehole::NodeValue> out;
    grid->readNodes(nodes, out);
    if (out.size() != nodes.size()) __builtin_trap();
    for (const borehole::NodeValue& v : out) {
      (void)grid->isBlank(v.value);
      if (v.offset >= 0 && grid->lineOf(v.offset) < 1) __builtin_trap();
    }
  } catch (const borehole::InputError&) {
  }
  return 0;
}
