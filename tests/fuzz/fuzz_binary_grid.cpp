// libFuzzer target: the Surfer 6, Surfer 7 and IRAP binary readers on any bytes,
// read from an in-memory file. A grid that opens has every value in its
// file: reading its first, its last and nodes between must succeed.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "grid/binary/surfer6_binary.h"
#include "grid/binary/surfer7_binary.h"
#include "grid/irap/irap_binary.h"
#include "core/input_error.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static borehole::ReadBuffers buffers;
  const borehole::MemoryFile memory(data, size);
  const std::string& path = memory.path();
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
    const std::vector<int32_t> nodes = borehole::someNodes(lattice.nodeCount(), 64);
    std::vector<borehole::NodeValue> out;
    try {
      grid->readNodes(nodes, out);
    } catch (const borehole::InputError&) {
      __builtin_trap();  // the open checked that the file holds every value
    }
    if (out.size() != nodes.size()) __builtin_trap();
    for (const borehole::NodeValue& v : out) (void)grid->isBlank(v.value);
  }
  return 0;
}
