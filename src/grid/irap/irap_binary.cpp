#include "grid/irap/irap_binary.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "grid/binary/binary_reading.h"
#include "grid/irap/irap_header.h"
#include "grid/too_few_values.h"
#include "core/input_error.h"
#include "core/text_format.h"

namespace borehole {
namespace {

constexpr int64_t kHeaderSize = 100;
constexpr int64_t kMarker = 4;
constexpr int kValueSize = 4;
constexpr double kBlank = 1e30;
constexpr int kFirstValueRecord = 4;
// The window the value records are walked through: one read of it serves
// the markers of thousands of records of one value each.
constexpr std::size_t kWindow = 64 * 1024;
// Records up to this long are walked by reading the window on; past it,
// reading the values between the markers costs more than reading each
// closing marker with the next opening one, 8 bytes at a time.
constexpr int32_t kShortRecord = 4096;

const std::vector<BinaryField> kHeader = {
    {"opening marker of record 1", 4}, {"-996", 4}, {"NY", 4}, {"XORI", 4}, {"XMAX", 4},
    {"YORI", 4}, {"YMAX", 4}, {"XINC", 4}, {"YINC", 4}, {"closing marker of record 1", 4},
    {"opening marker of record 2", 4}, {"NX", 4}, {"ROT", 4}, {"X0", 4}, {"Y0", 4},
    {"closing marker of record 2", 4}, {"opening marker of record 3", 4},
    {"seven fields of record 3", 28}, {"closing marker of record 3", 4},
};

// The header's records: where each starts, its length and what it holds.
struct HeaderRecord {
  int64_t start;
  int32_t length;
  const char* holds;
};
const HeaderRecord kHeaderRecords[] = {
    {0, 32, "-996, NY, XORI, XMAX, YORI, YMAX, XINC, YINC"},
    {40, 16, "NX, ROT, X0, Y0"},
    {64, 28, "seven int32"},
};

// Bytes of the value records at offsets that never go back, read through a
// window that is refilled from the wanted offset when it does not hold
// them. What a pipe gave the window is kept while it is still ahead: a pipe
// cannot read it again.
class RecordWindow {
public:
  explicit RecordWindow(ByteReader& reader) : reader_(reader) {}

  // Starts a walk with room (kWindow bytes) and nothing in it.
  void start(char* room) {
    room_ = room;
    begin_ = end_ = 0;
  }

  // The bytes from offset (at or after the previous call's offset); got
  // says how many of the n wanted (n <= kWindow) it holds, fewer only
  // where the file ends. A refill reads ahead bytes (n to kWindow).
  const char* fetch(int64_t offset, std::size_t n, std::size_t ahead, std::size_t& got) {
    if (offset < begin_ || offset + static_cast<int64_t>(n) > end_) refill(offset, n, ahead);
    got = static_cast<std::size_t>(std::min<int64_t>(static_cast<int64_t>(n), end_ - offset));
    return room_ + (offset - begin_);
  }

  // The bytes held from offset on, and how many (0 when it holds none).
  const char* held(int64_t offset, int64_t& count) const {
    count = offset >= begin_ && offset < end_ ? end_ - offset : 0;
    return room_ + (count > 0 ? offset - begin_ : 0);
  }

private:
  void refill(int64_t offset, std::size_t n, std::size_t ahead) {
    std::size_t kept = 0;
    if (offset >= begin_ && offset < end_) {
      kept = static_cast<std::size_t>(end_ - offset);
      std::memmove(room_, room_ + (offset - begin_), kept);
    }
    begin_ = offset;
    end_ = offset + static_cast<int64_t>(kept);
    const std::size_t size = std::min(std::max(ahead, n), kWindow);
    end_ += static_cast<int64_t>(reader_.read(room_ + kept, size - kept, end_));
  }

  ByteReader& reader_;
  char* room_ = nullptr;
  int64_t begin_ = 0, end_ = 0;  // the file's bytes that room_ holds
};

class IrapBinary : public GridSource {
public:
  IrapBinary(GridFile file, ReadBuffers& buffers)
      : file_(std::move(file)), reader_(file_), window_(reader_), buffers_(buffers) {
    readHeader();
    if (file_.regular()) walkRecords();
  }

  std::string formatName() const override { return "IRAP binary"; }
  const GridLattice& lattice() const override { return lattice_; }
  bool isBlank(double value) const override { return value >= kBlank || std::isnan(value); }

  void readNodes(const std::vector<int32_t>& nodes, std::vector<NodeValue>& out) override {
    const auto tooShort = [this](int64_t held) { return cutRecord(held); };
    if (uniformValues_ > 0) {
      // Records of one length (the last may be shorter): a value's offset
      // is arithmetic, so no table of records is kept however large the grid.
      const int64_t per = uniformValues_;
      readNodeValuesAt(
          reader_, buffers_, kValueSize, float32BigAt,
          [per](int32_t k) {
            return kHeaderSize + k / per * (2 * kMarker + per * kValueSize) + kMarker +
                   k % per * kValueSize;
          },
          nodes, out, tooShort);
      return;
    }
    // Records of mixed lengths, or a pipe: walk the markers again, reading
    // the wanted values of each record on the way.
    out.clear();
    out.reserve(nodes.size());
    // A pipe is never read past the last wanted record: its writer may
    // hold it open after the grid.
    startWalk(file_.regular() || nodes.empty() ? -1 : nodes.back());
    std::size_t w = 0;
    while (w < nodes.size()) {
      const int64_t count = openRecord();
      const int64_t first = done_;
      for (; w < nodes.size() && nodes[w] < first + count; ++w) {
        const int64_t at = pos_ + kMarker + (nodes[w] - first) * kValueSize;
        std::size_t got = 0;
        const char* value = window_.fetch(at, kValueSize, ahead(at, kWindow), got);
        if (got < kValueSize) refuse(cutRecord(reader_.held()));
        out.push_back({float32BigAt(value), true, -1});
      }
      closeRecord();
      if (w < nodes.size()) passLikeRecords(nodes[w]);
    }
  }

private:
  [[noreturn]] void refuse(const std::string& message) const {
    throw InputError(file_.path(), 0, message);
  }

  void readHeader() {
    char h[kHeaderSize];
    readFields(reader_, 0, kHeader, "the IRAP binary header", h);
    for (int r = 0; r < 3; ++r) {
      const HeaderRecord& record = kHeaderRecords[r];
      const int32_t opening = int32BigAt(h + record.start);
      const int64_t end = record.start + kMarker + record.length;
      if (opening != record.length) {
        refuse("record " + std::to_string(r + 1) + " at byte " + std::to_string(record.start) +
               " announces " + std::to_string(opening) + " bytes, expected " +
               std::to_string(record.length) + " (" + record.holds + ")");
      }
      if (r == 0 && int32BigAt(h + 4) != -996) {
        refuse("an IRAP binary grid's first record starts with -996, found " +
               std::to_string(int32BigAt(h + 4)));
      }
      checkMarkers(r + 1, record.start, opening, end, int32BigAt(h + end));
    }
    // In the order of header_.
    const struct {
      const char* name;
      int at;
    } numbers[] = {{"XORI", 12}, {"XMAX", 16}, {"YORI", 20}, {"YMAX", 24},
                   {"XINC", 28}, {"YINC", 32}, {"ROT", 48}};
    for (int k = 0; k < 7; ++k) {
      header_[k] = float32BigAt(h + numbers[k].at);
      if (!std::isfinite(header_[k])) {
        refuse(std::string("expected ") + numbers[k].name + " as a finite number, found " +
               messageNumber(header_[k]));
      }
    }
    lattice_.ncols = int32BigAt(h + 44);
    lattice_.nrows = int32BigAt(h + 8);
    checkHeader();
  }

  void checkHeader() {
    const double xori = header_[0], xmax = header_[1], yori = header_[2], ymax = header_[3];
    const double xinc = header_[4], yinc = header_[5], rot = header_[6];
    lattice_.xMin = xori;
    lattice_.yMin = yori;
    if (lattice_.ncols < 1 || lattice_.nrows < 1 || lattice_.nodeCount() > INT32_MAX) {
      checkLattice(lattice_, file_.path());
    }
    const bool mapAxes = irapKeepsMapAxes(rot, yinc, lattice_.nrows);
    const IrapAxis axes[] = {
        {"XINC", "XORI", "XMAX", xinc, xori, xmax, lattice_.ncols, "columns"},
        {"YINC", "YORI", "YMAX", yinc, yori, ymax, lattice_.nrows, "rows"},
    };
    for (const IrapAxis& axis : axes) {
      const std::string spacing = irapSpacingRefusal(axis, !mapAxes && &axis == &axes[1]);
      if (!spacing.empty()) refuse(spacing);
    }
    if (!mapAxes) {
      lattice_ = irapRotatedLattice(lattice_.ncols, lattice_.nrows, xori, yori, xinc, yinc, rot);
      checkLattice(lattice_, file_.path());
      return;
    }
    for (const IrapAxis& axis : axes) {
      const std::string extent = irapExtentRefusal(axis);
      if (!extent.empty()) refuse(extent);
    }
    // Located by the spacings, never by XMAX and YMAX (checked above).
    lattice_.xMax = xori + xinc * (lattice_.ncols - 1);
    lattice_.yMax = yori + yinc * (lattice_.nrows - 1);
    checkLattice(lattice_, file_.path());
  }

  [[noreturn]] void refuseMarkers(int64_t record, int64_t start, int32_t opening, int64_t end,
                                  int32_t closing) const {
    refuse("the markers of record " + std::to_string(record) + " disagree: " +
           std::to_string(opening) + " at byte " + std::to_string(start) + ", " +
           std::to_string(closing) + " at byte " + std::to_string(end));
  }

  void checkMarkers(int64_t record, int64_t start, int32_t opening, int64_t end,
                    int32_t closing) const {
    if (closing != opening) refuseMarkers(record, start, opening, end, closing);
  }

  // Walks every value record once, checking it, and notes whether they all
  // hold as many values (the last may hold fewer).
  void walkRecords() {
    startWalk();
    int64_t per = 0;
    bool uniform = true, shorter = false;
    while (done_ < lattice_.nodeCount()) {
      const int64_t count = openRecord();
      if (per == 0) per = count;
      if (shorter || count > per) uniform = false;
      if (count < per) shorter = true;
      closeRecord();
      if (count == per) passLikeRecords(lattice_.nodeCount());
    }
    uniformValues_ = uniform ? per : 0;
  }

  // Passes the records from pos_ on that the window holds whole, that are
  // as long as the one before and whose markers agree, and that end at or
  // before value before (and the file's end): all that openRecord and
  // closeRecord would check of them, in a loop of a few instructions for
  // the millions of records of a grid of one value a record.
  void passLikeRecords(int64_t before) {
    int64_t held = 0;
    const char* p = window_.held(pos_, held);
    const int64_t count = length_ / kValueSize, step = 2 * kMarker + length_;
    int64_t most = std::min(held, (file_.regular() ? file_.size() : INT64_MAX) - pos_) / step;
    most = std::min(most, (before - done_) / count);
    int64_t k = 0;
    for (; k < most; ++k, p += step) {
      if (int32BigAt(p) != length_ || int32BigAt(p + kMarker + length_) != length_) break;
    }
    pos_ += k * step;
    done_ += k * count;
    record_ += k;
  }

  // Starts the walk at the first value record; last is the last node a
  // pipe's walk needs, -1 elsewhere.
  void startWalk(int64_t last = -1) {
    pos_ = kHeaderSize;
    done_ = 0;
    record_ = kFirstValueRecord;
    length_ = 0;
    last_ = last;
    window_.start(buffers_.get(0, kWindow));
  }

  // How much a refill of the window at offset reads: the window while the
  // records are short, else the marker and the one after it; in a pipe,
  // never past the fewest bytes that can still hold node last_ (its values
  // as one record).
  std::size_t ahead(int64_t offset, std::size_t size) const {
    if (last_ < 0) return size;
    const int64_t fewest = pos_ + 2 * kMarker + (last_ + 1 - done_) * kValueSize;
    const int64_t room = std::clamp<int64_t>(fewest - offset, 0, static_cast<int64_t>(size));
    return static_cast<std::size_t>(room);
  }
  std::size_t markerAhead(int64_t offset) const {
    return ahead(offset, length_ <= kShortRecord ? kWindow : 2 * kMarker);
  }

  // Reads and checks the opening marker of the record at pos_; returns how
  // many values it holds.
  int64_t openRecord() {
    std::size_t got = 0;
    const char* m = window_.fetch(pos_, kMarker, markerAhead(pos_), got);
    if (got < kMarker) refuseOpening(got);
    length_ = int32BigAt(m);
    const int64_t count = length_ / kValueSize;
    if (length_ <= 0 || length_ % kValueSize != 0 || count > lattice_.nodeCount() - done_ ||
        (file_.regular() && pos_ + 2 * kMarker + length_ > file_.size())) {
      refuseOpening(got);
    }
    return count;
  }

  // The refusal of the record at pos_ by its opening marker, of which got
  // bytes were read.
  [[noreturn]] void refuseOpening(std::size_t got) const {
    if (got == 0) {
      throw tooFewValues(file_.path(), 0, done_, lattice_.ncols, lattice_.nrows);
    }
    refuseCutFields(reader_, pos_, got, {{"opening marker", 4}}, where());
    if (length_ <= 0 || length_ % kValueSize != 0) {
      refuse(where() + " at byte " + std::to_string(pos_) + " announces " +
             std::to_string(length_) + " bytes, expected a positive multiple of 4 (4-byte values)");
    }
    const int64_t count = length_ / kValueSize;
    const int64_t left = lattice_.nodeCount() - done_;
    if (count > left) {
      refuse(where() + " at byte " + std::to_string(pos_) + " holds " + plural(count, "value") +
             ", but only " + std::to_string(left) + " of the header's " +
             std::to_string(lattice_.nodeCount()) + " (" + std::to_string(lattice_.ncols) +
             " x " + std::to_string(lattice_.nrows) + ") are left");
    }
    refuse(cutRecord(file_.size()));
  }

  // Reads and checks the closing marker, taking the next opening one with it.
  void closeRecord() {
    const int64_t end = pos_ + kMarker + length_;
    std::size_t got = 0;
    const char* m = window_.fetch(end, kMarker, markerAhead(end), got);
    if (got < kMarker) refuse(cutRecord(reader_.held()));
    checkMarkers(record_, pos_, length_, end, int32BigAt(m));
    done_ += length_ / kValueSize;
    pos_ = end + kMarker;
    ++record_;
  }

  std::string where() const { return "record " + std::to_string(record_); }

  std::string cutRecord(int64_t held) const {
    return where() + " at byte " + std::to_string(pos_) + " announces " +
           std::to_string(length_) + " bytes between its markers, but the file ends after " +
           std::to_string(held) + " bytes";
  }

  GridFile file_;
  ByteReader reader_;
  RecordWindow window_;
  ReadBuffers& buffers_;
  GridLattice lattice_;
  double header_[7] = {};  // XORI, XMAX, YORI, YMAX, XINC, YINC, ROT
  int64_t uniformValues_ = 0;  // values per record when all agree, else 0
  // The walk of the value records: the record at pos_, its number and
  // length, the values of the records before it, and the last node a
  // pipe's walk needs (-1: any).
  int64_t pos_ = 0, done_ = 0, last_ = -1, record_ = 0;
  int32_t length_ = 0;
};

}  // namespace

std::unique_ptr<GridSource> openIrapBinary(GridFile file, ReadBuffers& buffers) {
  return std::make_unique<IrapBinary>(std::move(file), buffers);
}

}  // namespace borehole
