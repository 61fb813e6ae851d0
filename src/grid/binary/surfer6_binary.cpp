/*
 * Opens Surfer 6 binary grids. The constructor reads and checks the 56-byte header and, for a
 * regular file, the file's length, before any value is read. readNodes then reads single-precision
 * values by offset through the shared ByteReader and buffers. The header's zlo and zhi are read
 * with the other fields but are not kept.
 */
#include "grid/binary/surfer6_binary.h"

#include <cmath>

#include "grid/binary/binary_reading.h"
#include "core/blank.h"
#include "core/input_error.h"

namespace borehole {
namespace {

constexpr int64_t kHeaderSize = 56;
constexpr int kValueSize = 4;

// 4 + 2 + 2 + 6 * 8 = 56 bytes, the size of h in readHeader.
const std::vector<BinaryField> kHeader = {
    {"tag", 4}, {"nx", 2},  {"ny", 2},  {"xlo", 8}, {"xhi", 8},
    {"ylo", 8}, {"yhi", 8}, {"zlo", 8}, {"zhi", 8},
};

class Surfer6Binary : public GridSource {
public:
  Surfer6Binary(GridFile file, ReadBuffers& buffers)
      : file_(std::move(file)), reader_(file_), buffers_(buffers) {
    readHeader();
    checkLattice(lattice_, file_.path());
    // A pipe's length is unknown here, so a short pipe is refused only when readNodes reaches past
    // its end.
    if (file_.regular() && file_.size() < expectedSize()) {
      throw InputError(file_.path(), 0, tooShort(file_.size()));
    }
  }

  std::string formatName() const override { return "Surfer 6 binary"; }
  const GridLattice& lattice() const override { return lattice_; }
  bool isBlank(double value) const override { return value >= kSurferBlank || std::isnan(value); }

  void readNodes(const std::vector<int32_t>& nodes, std::vector<NodeValue>& out) override {
    // Node k lies at 56 + 4k, so node 10's value is at byte 96.
    readNodeValues(reader_, buffers_, {kHeaderSize, kValueSize, float32At}, nodes, out,
                   [this](int64_t held) { return tooShort(held); });
  }

private:
  void readHeader() {
    char h[kHeaderSize];
    readFields(reader_, 0, kHeader, "the Surfer 6 binary header", h);
    // The tag is compared byte for byte before any count or extent is taken from the header.
    if (std::string(h, 4) != "DSBB") {
      throw InputError(file_.path(), 0, "a Surfer 6 binary grid starts with 'DSBB'");
    }
    lattice_.ncols = int16At(h + 4);
    lattice_.nrows = int16At(h + 6);
    lattice_.xMin = float64At(h + 8);
    lattice_.xMax = float64At(h + 16);
    lattice_.yMin = float64At(h + 24);
    lattice_.yMax = float64At(h + 32);
  }

  // With nx 3 and ny 2: 56 + 4 * 6 = 80 bytes.
  int64_t expectedSize() const { return kHeaderSize + kValueSize * lattice_.nodeCount(); }

  std::string tooShort(int64_t held) const {
    return "the file holds " + std::to_string(held) + " bytes, its header announces " +
           std::to_string(expectedSize()) + ": 56 of header and 4 for each of " +
           std::to_string(lattice_.ncols) + " x " + std::to_string(lattice_.nrows) + " nodes";
  }

  GridFile file_;
  ByteReader reader_;
  ReadBuffers& buffers_;
  GridLattice lattice_;
};

}  // namespace

std::unique_ptr<GridSource> openSurfer6Binary(GridFile file, ReadBuffers& buffers) {
  return std::make_unique<Surfer6Binary>(std::move(file), buffers);
}

}  // namespace borehole
