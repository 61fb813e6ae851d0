// One interface for a grid file of any format: its lattice, the rule that
// marks a node blank, and its values at given nodes, read without holding
// the grid whole. Each format family has a folder beside this file;
// open_grid picks the reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/input_error.h"
#include "core/lattice.h"
#include "grid/read_buffers.h"

namespace borehole {

// One node's value as the file holds it.
struct NodeValue {
  double value = 0;
  // False for a text field that holds no number ("nan", a word): it reads
  // 0, as the text formats say, and the reading that uses it warns.
  bool number = true;
  // Text formats: the byte offset of the field in the file, for lineOf.
  int64_t offset = -1;
};

class GridSource {
public:
  virtual ~GridSource() = default;

  // The format as messages name it ("Surfer 6 text", "GeoTIFF (GDAL)").
  virtual std::string formatName() const = 0;
  virtual const GridLattice& lattice() const = 0;
  // Whether value marks a missing node by the format's rule.
  virtual bool isBlank(double value) const = 0;

  // The values of nodes, sorted ascending without repeats, each in 0 ...
  // nodeCount() - 1: out gets one entry per node, in the same order. Reads
  // only what it needs: a text format streams the file once, a binary one
  // reads the wanted values by offset. Called once per source. Throws
  // InputError when the file cannot be read or holds fewer values than the
  // lattice needs.
  virtual void readNodes(const std::vector<int32_t>& nodes, std::vector<NodeValue>& out) = 0;

  // The 1-based line of the text field at offset (see NodeValue), for a
  // warning; 0 for a binary format.
  virtual int lineOf(int64_t offset) { (void)offset; return 0; }

  // The slips readNodes went on after, each with its file and line: a text
  // that holds more values than its header announces.
  virtual std::vector<InputWarning> warnings() const { return {}; }
};

}  // namespace borehole
