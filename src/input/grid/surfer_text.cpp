/*
 * Presents a Surfer 6 text grid as a GridSource by reading the whole file through getGRID when the
 * source is built, then answering node reads from memory; the buffers passed in go unused.
 */
#include "input/grid/surfer_text.h"

#include "input/get_grid.h"

namespace borehole {
namespace {

// Until the streaming scan: the whole-text reader behind the interface.
class WholeTextGrid : public GridSource {
public:
  explicit WholeTextGrid(const std::string& path) : path_(path) {
    reader_.setFile(path_.c_str());
    reader_.getPointsFromFile();
    reader_.analyze_file_content();
    // Only the first four entries of b fill the x and y extents; the last two are not used here.
    double b[6];
    reader_.getBoundaries(b);
    lattice_.ncols = reader_.getNumberCols();
    lattice_.nrows = reader_.getNumberRows();
    lattice_.xMin = b[0];
    lattice_.xMax = b[1];
    lattice_.yMin = b[2];
    lattice_.yMax = b[3];
    checkLattice(lattice_, path_);
  }
  std::string formatName() const override { return "Surfer 6 text"; }
  const GridLattice& lattice() const override { return lattice_; }
  bool isBlank(double value) const override { return value >= 1.70141e38; }
  void readNodes(const std::vector<int32_t>& nodes, std::vector<NodeValue>& out) override {
    out.clear();
    // Each value is marked as a number and given offset -1, and lineOf is not overridden, so it
    // returns 0 for every value.
    for (const int32_t node : nodes) out.push_back({reader_.getValue(node), true, -1});
  }

private:
  std::string path_;
  getGRID reader_;
  GridLattice lattice_;
};

}  // namespace

std::unique_ptr<GridSource> openSurferText(GridFile file, ReadBuffers&) {
  return std::make_unique<WholeTextGrid>(file.path());
}

}  // namespace borehole
