// Test support for the token readers: a run of value fields laid out as
// unevenly as a text grid may be (runs of spaces and TABs, line breaks,
// fields longer than a vector block, comment lines between the values),
// with the line each value stands on, so that the readers' fast passes over
// the fields between wanted nodes can be checked against the layout itself.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "grid/grid_source.h"

namespace borehole {

struct SpacedValues {
  std::string text;        // the fields, ending with a line break
  std::vector<int> lines;  // the line of value k, counted from firstLine
};

// count values, value k reading k + 0.5 (some written +k.5), starting on
// line firstLine. With comments, ZMAP+'s: a line beginning with '+' before
// the first value, and comments that begin with '!' (words that read as
// numbers among them) now and then on lines of their own between the
// values' lines, or after the values of a line, the '!' alone or against
// the last value.
inline SpacedValues spacedValues(int count, int firstLine, bool comments) {
  SpacedValues out;
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  int line = firstLine;
  bool lineStart = true;
  if (comments) {
    out.text += "+ 7 grid 8.5 data\n";
    ++line;
  }
  for (int k = 0; k < count; ++k) {
    if (comments && lineStart && next(9) == 0) {
      out.text += next(2) ? "! 1 2 3 note\n" : "   !+ 4 5\n";
      ++line;
    }
    // Leading zeros make some fields longer than a 16-byte block; some
    // values bear a sign, at a line's start too.
    const std::string zeros(next(5) == 0 ? 20 + next(20) : 0, '0');
    out.text += (next(7) == 0 ? "+" : "") + zeros + std::to_string(k) + ".5";
    out.lines.push_back(line);
    if (comments && next(12) == 0) {
      out.text += next(2) ? " ! 6 7.5 checked\n" : "!8 +9\n";
      ++line;
      lineStart = true;
      continue;
    }
    switch (next(8)) {
      case 0: out.text += "\n"; ++line; lineStart = true; continue;
      case 1: out.text += std::string(17 + next(40), ' '); break;
      case 2: out.text += "\t "; break;
      case 3: out.text += " \r\n"; ++line; lineStart = true; continue;
      default: out.text += std::string(1 + next(4), ' '); break;
    }
    lineStart = false;
  }
  out.text += "\n";
  return out;
}

// Nodes 0, n, 2n, ... below count.
inline std::vector<int32_t> everyNth(int32_t count, int32_t n) {
  std::vector<int32_t> nodes;
  for (int32_t k = 0; k < count; k += n) nodes.push_back(k);
  return nodes;
}

// Reads nodes of grid, whose file holds spaced's values, and checks each:
// node k is the file's value fileIndex(k), reading fileIndex(k) + 0.5 on
// that value's line.
inline void expectSpacedNodes(GridSource& grid, const std::vector<int32_t>& nodes,
                              const SpacedValues& spaced,
                              const std::function<int32_t(int32_t)>& fileIndex) {
  std::vector<NodeValue> out;
  grid.readNodes(nodes, out);
  ASSERT_EQ(out.size(), nodes.size());
  for (std::size_t w = 0; w < nodes.size(); ++w) {
    const int32_t f = fileIndex(nodes[w]);
    const int line = spaced.lines[static_cast<std::size_t>(f)];
    if (out[w].value != f + 0.5 || grid.lineOf(out[w].offset) != line) {
      FAIL() << "node " << nodes[w] << " reads " << out[w].value << " on line "
             << grid.lineOf(out[w].offset) << ", expected " << f + 0.5 << " on line " << line;
    }
  }
}

}  // namespace borehole
