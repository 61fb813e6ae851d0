// libFuzzer target: the streaming scan against the whole-text reader on any
// bytes. The first four bytes choose the chunk size, one thread or two, a
// small limit on runs of separators or the usual one, and which nodes are
// asked for; the rest is the grid file.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/get_grid.h"
#include "support/whole_text.h"
#include "grid/surfer_text/fields.h"
#include "grid/surfer_text/header.h"
#include "grid/surfer_text/surfer_text.h"
#include "core/input_error.h"
#include "core/text_file.h"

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

// Where the scan's limit on runs of separators stops a text that the
// whole-text reader takes (or finds too short), by a plain walk of its
// values: the line where the first run of more than limit bytes starts,
// before the last value's field and before the text's end; 0 when none.
int longRunLine(const char* data, std::size_t size, std::size_t limit) {
  TextBuffer text;
  const TextInfo info = takeWholeText(data, size, text);
  TextLines lines(text.data(), text.size(), info.cutAtTab ? info.tabLine : 0);
  TextGridHeader header;
  try {
    header = readTextGridHeader(lines, gridPath());
  } catch (const InputError&) {
    return 0;
  }
  const uint64_t last = static_cast<uint64_t>(header.columns) * static_cast<uint64_t>(header.rows) - 1;
  const char* t = text.data();
  const std::size_t n = text.size();
  uint64_t fields = 0;
  std::size_t run = 0, runStart = 0;
  bool afterSeparator = true;  // the header's last line ended with an LF
  for (std::size_t p = lines.position(); p < n; ++p) {
    if (separatesFields(t[p], p + 1 < n ? t[p + 1] : '\0')) {
      if (run++ == 0) runStart = p;
      if (run > limit) return lineAt(t, n, runStart);
      afterSeparator = true;
    } else {
      if (afterSeparator && fields++ == last) return 0;
      run = 0;
      afterSeparator = false;
    }
  }
  return 0;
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
  if (data[1] & 2) options.maxSeparatorBytes = 1 + (data[1] >> 2);
  // Every node, or every second, third ... sixth.
  const unsigned every = 1 + data[3] % 6;
  const char* text = reinterpret_cast<const char*>(data + 4);
  const std::size_t length = size - 4;
  FILE* file = std::fopen(gridPath().c_str(), "wb");
  if (!file) return 0;
  std::fwrite(text, 1, length, file);
  std::fclose(file);

  Outcome expected = whole(text, length);
  // The run comes before the end of a text too short; the header's refusals
  // and the lattice's come before any run.
  if (!expected.refused || startsWith(expected.message, "found ")) {
    if (const int line = longRunLine(text, length, options.maxSeparatorBytes)) {
      expected = {true,
                  "found more than " + std::to_string(options.maxSeparatorBytes) +
                      " bytes of spaces, commas and line breaks from line " +
                      std::to_string(line) + " on, and no value: reading stopped there",
                  line,
                  {}};
    }
  }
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
