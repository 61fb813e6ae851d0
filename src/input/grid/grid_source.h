// One interface for a grid file of any format: its lattice, the rule that
// marks a node blank, and its values at given nodes, read without holding
// the grid whole. Each format is a unit beside this one; detect picks it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace borehole {

// Where a grid's values stand.
enum class Registration {
  node,   // on the nodes; the extent runs from the first node to the last
  pixel,  // at the centres of pixels that tile the raster
};

// ncols x nrows nodes. Node (column j, row i) has the index i * ncols + j;
// row 0 lies at yMin, column 0 at xMin. xMin/xMax are the X of the first
// and the last node column (pixel centres for a raster), yMin/yMax the Y of
// the first and the last row. A raster's pixels are pixelWidth x
// pixelHeight (both > 0), so it covers xMin - pixelWidth / 2 ... xMax +
// pixelWidth / 2; node-registered grids leave both 0.
struct GridLattice {
  int32_t ncols = 0, nrows = 0;
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  Registration registration = Registration::node;
  double pixelWidth = 0, pixelHeight = 0;

  int64_t nodeCount() const { return int64_t{ncols} * nrows; }
};
bool operator==(const GridLattice& a, const GridLattice& b);
inline bool operator!=(const GridLattice& a, const GridLattice& b) { return !(a == b); }

// Refuses, as InputError(path, line, ...), a lattice that cannot locate
// anything: counts below 1 or a node count beyond the 32-bit range; an
// extent, span or cell size that is not finite; a node-registered axis of
// several nodes whose first and last node coincide; a grid whose extent is a
// single point; pixel sizes that are not finite and positive. A node-
// registered axis of one node may have its first and last value equal
// (one row, one column): the cell rule gives it a size of its own.
void checkLattice(const GridLattice& lattice, const std::string& path, int line = 0);

// One node's value as the file holds it.
struct NodeValue {
  double value = 0;
  // False for a text field that holds no number ("nan", a word): it reads
  // 0, as the text formats say, and the reading that uses it warns.
  bool number = true;
  // Text formats: the byte offset of the field in the file, for lineOf.
  int64_t offset = -1;
};

// The room that readers stream a file through, kept from one grid to the
// next so that a stack of grids allocates it once; one slot per thread.
class ReadBuffers {
public:
  // At least size bytes in slot 0 or 1, aligned to 64; the content is not
  // kept. Throws std::bad_alloc.
  char* get(int slot, std::size_t size);

  // When set, a streaming reader calls it now and then (no more than ten
  // times a second, and once at the end of each grid) with the bytes of the
  // current grid read so far, from the thread that called readNodes.
  std::function<void(int64_t bytesRead)> progress;

private:
  struct Free {
    void operator()(char* p) const;
  };
  std::unique_ptr<char, Free> data_[2];
  std::size_t size_[2] = {0, 0};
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
};

}  // namespace borehole
