// libFuzzer target: the Surfer 6, Surfer 7 and IRAP binary readers on any bytes,
// read from an in-memory file. A grid that opens has every value in its
// file: reading its first, its last and nodes between must succeed.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "grid/binary/surfer6_binary.h"
#include "grid/binary/surfer7_binary.h"
#include "grid/irap/irap_binary.h"
#include "core/input_error.h"

namespace {

std::vector<int32_t> someNodes(int64_t count) {
  std::vector<int32_t> nodes;
  for (int64_t k = 0; k <= 64; ++k) nodes.push_back(static_cast<int32_t>((count - 1) * k / 64));
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  return nodes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static borehole::ReadBuffers buffers;
  const int fd = memfd_create("fuzz.grd", 0);
  if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size)) __builtin_trap();
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  std::unique_ptr<borehole::GridSource> grid;
  try {
    borehole::GridFile file = borehole::GridFile::open(path);
    // IRAP binary's first record: its length 32, then -996, big-endian.
    static const unsigned char irap[] = {0, 0, 0, 32, 0xff, 0xff, 0xfc, 0x1c};
    if (size >= 4 && std::memcmp(data, "DSBB", 4) == 0) {
      grid = borehole::openSurfer6Binary(std::move(file), buffers);
    } else if (size >= 8 && std::memcmp(data, irap, 8) == 0) {
      grid = borehole::openIrapBinary(std::move(file), buffers);
    } else {
      grid = borehole::openSurfer7Binary(std::move(file), buffers);
    }
  } catch (const borehole::InputError&) {
  }
  if (grid) {
    const borehole::GridLattice& lattice = grid->lattice();
    if (lattice.ncols < 1 || lattice.nrows < 1 || lattice.nodeCount() > INT32_MAX) __builtin_trap();
    const std::vector<int32_t> nodes = someNodes(lattice.nodeCount());
    std::vector<borehole::NodeValue> out;
    try {
      grid->readNodes(nodes, out);
    } catch (const borehole::InputError&) {
      __builtin_trap();  // the open checked that the file holds every value
    }
    if (out.size() != nodes.size()) __builtin_trap();
    for (const borehole::NodeValue& v : out) (void)grid->isBlank(v.value);
  }
  close(fd);
  return 0;
}
