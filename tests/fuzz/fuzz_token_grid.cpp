// libFuzzer target: the token readers, IRAP classic ASCII and ZMAP+, on any
// bytes, through the factory that tells the format (so the tests of the
// format's look run too), read from an in-memory file. A text reader checks
// its values only as it streams them, so reading may refuse; but a grid
// that reads gives one value for every node asked.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/input_error.h"
#include "grid/open_grid.h"

namespace {

std::vector<int32_t> someNodes(int64_t count) {
  std::vector<int32_t> nodes;
  for (int64_t k = 0; k <= 16; ++k) nodes.push_back(static_cast<int32_t>((count - 1) * k / 16));
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  return nodes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static borehole::ReadBuffers buffers;
  const int fd = memfd_create("fuzz.grd", 0);
  if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size)) __builtin_trap();
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  try {
    const std::unique_ptr<borehole::GridSource> grid = borehole::openGrid(path, buffers);
    const borehole::GridLattice& lattice = grid->lattice();
    if (lattice.ncols < 1 || lattice.nrows < 1 || lattice.nodeCount() > INT32_MAX) __builtin_trap();
    const std::vector<int32_t> nodes = someNodes(lattice.nodeCount());
    std::vector<borehole::NodeValue> out;
    grid->readNodes(nodes, out);
    if (out.size() != nodes.size()) __builtin_trap();
    for (const borehole::NodeValue& v : out) {
      (void)grid->isBlank(v.value);
      if (v.offset >= 0 && grid->lineOf(v.offset) < 1) __builtin_trap();
    }
  } catch (const borehole::InputError&) {
  }
  close(fd);
  return 0;
}
