/*
 * Opens Surfer 7 binary grids by walking their tagged sections from the start of the file.
 * readVersion reads the DSRB section and its version. walkSections then skips unknown sections by
 * their announced size, reads GRID into lattice_ and blankValue_, and stops at DATA, whose body
 * offset becomes dataOffset_. The layout is checked in the constructor, so a source that is built
 * has a lattice and a DATA size that agree. skipped_ and found_ serve the refusal messages and the
 * section limit.
 */
#include "grid/binary/surfer7_binary.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "grid/binary/binary_reading.h"
#include "core/input_error.h"
#include "core/text_format.h"

namespace borehole {
namespace {

// Section ids are compared as the uint32 that uint32At reads from the id's four bytes.
constexpr uint32_t kDsrb = 0x42525344;
constexpr uint32_t kGrid = 0x44495247;
constexpr uint32_t kData = 0x41544144;
// Two int32 counts and eight f64 fields: 2 * 4 + 8 * 8 = 72 bytes.
constexpr int kGridSize = 72;
constexpr int kValueSize = 8;
// A grid holds DSRB, GRID, DATA and perhaps a section of faults or two: a
// file that has not reached DATA after this many sections is none, and
// walking on through sections of 8 bytes (a file of zeros, a sparse file)
// would take a read per 8 bytes of it.
constexpr std::size_t kMaxSections = 16;

const std::vector<BinaryField> kSectionHeader = {{"id", 4}, {"size", 4}};
const std::vector<BinaryField> kVersion = {{"version", 4}};
const std::vector<BinaryField> kGridFields = {
    {"nRow", 4},  {"nCol", 4},  {"xLL", 8},      {"yLL", 8},        {"xSize", 8},
    {"ySize", 8}, {"zMin", 8},  {"zMax", 8},     {"rotation", 8},   {"blankValue", 8},
};

// A section id as messages give it: its four characters, or its value.
std::string idName(uint32_t id) {
  std::string name;
  for (int k = 0; k < 4; ++k) {
    // Byte k is taken from the low end, which is the order uint32At read the bytes from the file,
    // so the name reads as the bytes lie. One unprintable byte makes the whole id show in hex.
    const auto c = static_cast<char>(id >> (8 * k) & 0xff);
    if (c < 0x20 || c > 0x7e) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%08x", id);
      return hex;
    }
    name += c;
  }
  return "'" + name + "'";
}

std::string at(int64_t offset) { return " at byte " + std::to_string(offset); }

class Surfer7Binary : public GridSource {
public:
  Surfer7Binary(GridFile file, ReadBuffers& buffers)
      : file_(std::move(file)), reader_(file_), buffers_(buffers) {
    const int64_t first = readVersion();
    // readVersion must run first: it sets version_, which isBlank reads, and returns the offset
    // where the walk starts.
    walkSections(first);
  }

  std::string formatName() const override { return "Surfer 7 binary"; }
  const GridLattice& lattice() const override { return lattice_; }
  bool isBlank(double value) const override {
    if (std::isnan(value)) return true;
    return version_ == 1 ? value >= blankValue_ : value == blankValue_;
  }

  void readNodes(const std::vector<int32_t>& nodes, std::vector<NodeValue>& out) override {
    readNodeValues(reader_, buffers_, {dataOffset_, kValueSize, float64At}, nodes, out,
                   [this](int64_t held) { return tooShort(held); });
  }

private:
  [[noreturn]] void refuse(const std::string& message) const {
    throw InputError(file_.path(), 0, message);
  }

  // The DSRB section; returns the offset of the next section.
  int64_t readVersion() {
    char h[8];
    readFields(reader_, 0, kSectionHeader, "the DSRB section", h);
    if (uint32At(h) != kDsrb) refuse("a Surfer 7 binary grid starts with 'DSRB'");
    const uint32_t size = uint32At(h + 4);
    // The body must hold at least the 4-byte version; any larger DSRB body is skipped whole,
    // because the walk starts at 8 + size.
    if (size < 4) {
      refuse("the DSRB section" + at(0) + " announces " + std::to_string(size) +
             " bytes, fewer than the 4 of its version");
    }
    char v[4];
    readFields(reader_, 8, kVersion, "the DSRB section", v);
    version_ = int32At(v);
    if (version_ != 1 && version_ != 2) {
      refuse("unknown Surfer 7 version " + std::to_string(version_) +
             ": versions 1 and 2 are read");
    }
    skipped_ = "'DSRB' section" + at(0) + ", which announces " + std::to_string(size) + " bytes";
    found_.push_back(kDsrb);
    // The 8-byte section header plus the body: a size of 4 puts the next section at byte 12.
    return 8 + int64_t{size};
  }

  // Sections from offset on, up to and including DATA.
  void walkSections(int64_t offset) {
    bool haveGrid = false;
    for (;;) {
      // found_ already holds DSRB, so at most 15 more sections are walked before this refusal.
      if (found_.size() == kMaxSections) tooManySections(offset, haveGrid);
      char h[8];
      const std::size_t got = reader_.read(h, 8, offset);
      // got == 0 means nothing lies at offset. held() < offset, checked whatever got is, means the
      // previous section's size ran past the file's end; endedBefore reports that as a file cut
      // inside that section.
      if (got == 0 || reader_.held() < offset) endedBefore(offset, haveGrid);
      // When 1 to 7 bytes came back, the cut is named as the id or the size field.
      refuseCutFields(reader_, offset, got, kSectionHeader, "the section header" + at(offset));
      const uint32_t id = uint32At(h);
      const uint32_t size = uint32At(h + 4);
      const int64_t body = offset + 8;
      if (id == kGrid) {
        if (haveGrid) refuse("a second GRID section" + at(offset) + ": a grid holds one");
        // readGrid does not move offset: the walk goes on from body + size, so the extra bytes of
        // a GRID section larger than 72 bytes are skipped.
        readGrid(body, size);
        haveGrid = true;
      } else if (id == kData) {
        if (!haveGrid) refuse("the DATA section" + at(offset) + " comes before any GRID section");
        checkData(offset, size);
        // Values start right after DATA's 8-byte header, and nothing after DATA is read.
        return;
      }
      skipped_ = idName(id) + " section" + at(offset) + ", which announces " +
                 std::to_string(size) + " bytes";
      found_.push_back(id);
      // body and size add in int64_t, so a size near 4 GiB does not wrap.
      offset = body + size;
    }
  }

  // No section at offset: the file ended, inside the last section skipped or
  // where a section should start.
  [[noreturn]] void endedBefore(int64_t offset, bool haveGrid) const {
    const std::string ends = "the file ends after " + std::to_string(reader_.held()) + " bytes";
    if (reader_.held() < offset) refuse(ends + ", inside the " + skipped_);
    refuse(ends + " with no " + (haveGrid ? "DATA" : "GRID") + " section");
  }

  // The sections walked so far, as runs of the same id: "'DSRB', 0x00000000
  // x 15".
  [[noreturn]] void tooManySections(int64_t offset, bool haveGrid) const {
    std::string list;
    for (std::size_t k = 0; k < found_.size();) {
      std::size_t run = 1;
      while (k + run < found_.size() && found_[k + run] == found_[k]) ++run;
      list += (list.empty() ? "" : ", ") + idName(found_[k]);
      if (run > 1) list += " x " + std::to_string(run);
      k += run;
    }
    refuse("the first " + std::to_string(kMaxSections) + " sections (bytes 0 to " +
           std::to_string(offset - 1) + ") hold no " + (haveGrid ? "DATA" : "GRID") +
           " section: found " + list + ", expected GRID and DATA among the first few");
  }

  void readGrid(int64_t body, uint32_t size) {
    if (size < kGridSize) {
      refuse("the GRID section" + at(body - 8) + " announces " + std::to_string(size) +
             " bytes, fewer than the 72 of its fields");
    }
    char g[kGridSize];
    readFields(reader_, body, kGridFields, "the GRID section", g);
    lattice_.nrows = int32At(g);
    lattice_.ncols = int32At(g + 4);
    const double xLL = float64At(g + 8), yLL = float64At(g + 16);
    const double xSize = float64At(g + 24), ySize = float64At(g + 32);
    // zMin and zMax, at 40 and 48, are read but not kept; rotation and blankValue follow at 56 and
    // 64.
    const double rotation = float64At(g + 56);
    blankValue_ = float64At(g + 64);
    checkSpacing("xSize", xSize, lattice_.ncols, "columns");
    checkSpacing("ySize", ySize, lattice_.nrows, "rows");
    if (rotation != 0) {
      refuse("the grid is rotated by " + messageNumber(rotation) +
             " degrees (the GRID section's rotation): rotated grids are not read");
    }
    lattice_.xMin = xLL;
    // In doubles: the counts are not checked yet, and may be any int32.
    lattice_.xMax = xLL + xSize * (static_cast<double>(lattice_.ncols) - 1);
    lattice_.yMin = yLL;
    // For example, yLL 100, ySize 5 and 4 rows give yMax = 100 + 5 * 3 = 115.
    lattice_.yMax = yLL + ySize * (static_cast<double>(lattice_.nrows) - 1);
    checkLattice(lattice_, file_.path());
  }

  void checkSpacing(const char* field, double size, int32_t count, const char* what) const {
    // A single column or row has no spacing to check. !(size > 0) also refuses NaN, which fails
    // every comparison.
    if (count > 1 && !(size > 0)) {
      refuse(std::string("the GRID section's ") + field + " is " + messageNumber(size) +
             ": the spacing of " + what + " must be positive");
    }
  }

  void checkData(int64_t offset, uint32_t size) {
    dataOffset_ = offset + 8;
    // The announced size must be 8 bytes per node: 3 x 2 nodes need 48.
    if (int64_t{size} != dataSize()) {
      refuse("the DATA section" + at(offset) + " announces " + std::to_string(size) +
             " bytes, the GRID section's " + nodes() + " take " + std::to_string(dataSize()) +
             " (8 each)");
    }
    // Only a regular file's size is known now; a pipe is checked as readNodes reads it.
    if (file_.regular() && file_.size() < dataOffset_ + dataSize()) refuse(tooShort(file_.size()));
  }

  int64_t dataSize() const { return kValueSize * lattice_.nodeCount(); }
  std::string nodes() const {
    return std::to_string(lattice_.ncols) + " x " + std::to_string(lattice_.nrows) + " nodes";
  }

  std::string tooShort(int64_t held) const {
    return "the file holds " + std::to_string(held) + " bytes, its DATA section" +
           at(dataOffset_ - 8) + " announces " + std::to_string(dataSize()) +
           " bytes of values, up to byte " + std::to_string(dataOffset_ + dataSize());
  }

  GridFile file_;
  ByteReader reader_;
  ReadBuffers& buffers_;
  GridLattice lattice_;
  int32_t version_ = 0;
  double blankValue_ = 0;
  int64_t dataOffset_ = 0;
  std::string skipped_;  // the last section passed over, as messages name it
  std::vector<uint32_t> found_;  // the ids of the sections walked, in order
};

}  // namespace

std::unique_ptr<GridSource> openSurfer7Binary(GridFile file, ReadBuffers& buffers) {
  return std::make_unique<Surfer7Binary>(std::move(file), buffers);
}

}  // namespace borehole
