// libFuzzer target: the streaming scan against the whole-text reader on any
// bytes. The first four bytes choose the chunk size, one thread or two, and
// which nodes are asked for; the rest is the grid file.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/get_grid.h"
#include "grid/surfer_text/surfer_text.h"
#include "core/input_error.h"

namespace {

using namespace borehole;

struct Outcome {
  bool refused = false;
  std::string message;
  int line = 0;  // -1: any (checkLattice's refusal, at the scan's own line)
  std::vector<double> values;
};

const std::string& gridPath() {
  static const std::string path = (std::filesystem::temp_directory_path() /
                                   ("fuzz-scan-" + std::to_string(::getpid()) + ".grd"))
                                      .string();
  return path;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// What the whole-text reader gives, and then what the scan must give: past
// the header, the scan also refuses a lattice that locates nothing.
Outcome whole(const char* text, std::size_t size) {
  Outcome o;
  getGRID grid;
  grid.setFile(gridPath().c_str());
  grid.setText(text, size);
  try {
    grid.analyze_file_content();
    for (int k = 0; k < grid.getNumberPoints(); ++k) o.values.push_back(grid.getValue(k));
  } catch (const InputError& e) {
    o = {true, e.message(), e.line(), {}};
    // A refusal of the values comes after the header, whose numbers it set.
    if (!startsWith(e.message(), "found ") && !startsWith(e.message(), "the value field")) return o;
  }
  GridLattice lattice;
  lattice.ncols = grid.getNumberCols();
  lattice.nrows = grid.getNumberRows();
  double b[6];
  grid.getBoundaries(b);
  lattice.xMin = b[0];
  lattice.xMax = b[1];
  lattice.yMin = b[2];
  lattice.yMax = b[3];
  try {
    checkLattice(lattice, gridPath());
  } catch (const InputError& e) {
    o = {true, e.message(), -1, {}};
  }
  return o;
}

void scan(const ScanOptions& options, std::size_t length, unsigned every, Outcome& o) {
  ReadBuffers buffers;
  std::unique_ptr<GridSource> source;
  try {
    source = openSurferText(GridFile::open(gridPath()), buffers, options);
  } catch (const InputError& e) {
    o = {true, e.message(), e.line(), {}};
    return;
  }
  const GridLattice& lattice = source->lattice();
  // Every value takes a byte at least: a header that announces more nodes
  // than the text has bytes is refused for too few values whichever nodes
  // are asked for, so no more are asked for than the text could hold.
  const auto count = std::min(static_cast<std::size_t>(lattice.nodeCount()), length + 1);
  std::vector<int32_t> nodes;
  for (std::size_t k = 0; k < count; k += every) nodes.push_back(static_cast<int32_t>(k));
  std::vector<NodeValue> out;
  try {
    source->readNodes(nodes, out);
    for (const NodeValue& v : out) o.values.push_back(v.value);
  } catch (const InputError& e) {
    o = {true, e.message(), e.line(), {}};
  }
}

bool same(const Outcome& a, const Outcome& b) {
  if (a.refused != b.refused) return false;
  if (a.refused) return a.message == b.message && (a.line == b.line || a.line == -1);
  if (a.values.size() != b.values.size()) return false;
  for (std::size_t k = 0; k < a.values.size(); ++k) {
    if (!(a.values[k] == b.values[k])) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  ScanOptions options;
  options.chunkBytes = 1 + (data[0] | data[2] << 8) % 300;
  options.threads = 1 + (data[1] & 1);
  // Every node, or every second, third ... sixth.
  const unsigned every = 1 + data[3] % 6;
  const char* text = reinterpret_cast<const char*>(data + 4);
  const std::size_t length = size - 4;
  FILE* file = std::fopen(gridPath().c_str(), "wb");
  if (!file) return 0;
  std::fwrite(text, 1, length, file);
  std::fclose(file);

  Outcome expected = whole(text, length);
  if (!expected.refused && every > 1) {
    std::vector<double> taken;
    for (std::size_t k = 0; k < expected.values.size(); k += every) taken.push_back(expected.values[k]);
    expected.values = taken;
  }
  Outcome got;
  scan(options, length, every, got);
  if (!same(expected, got)) __builtin_trap();
  std::remove(gridPath().c_str());
  return 0;
}
