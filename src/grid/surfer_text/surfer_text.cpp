/*
 * Opens a Surfer 6 text grid as a GridSource. The constructor reads the header once, through a
 * TextWindow that WindowLines splits into lines, and records in section_ where the values begin:
 * the offset, the LFs before it, the byte before it and, for a stream, the bytes already read past
 * the header. Each readNodes call hands section_ to scanValues, which streams the values into out
 * and lines_. It keeps the fields' offsets so that lineOf can map an offset back to its line, and
 * it rebuilds the warning about surplus values.
 */
#include "grid/surfer_text/surfer_text.h"

#include <algorithm>
#include <cstring>

#include "core/blank.h"
#include "grid/too_few_values.h"
#include "grid/surfer_text/header.h"
#include "grid/surfer_text/header_window.h"

namespace borehole {
namespace {

// The header is read in smaller chunks than the values: it is short, and
// on a regular file the values are read again from where it ends.
constexpr std::size_t kHeaderChunk = 64 * 1024;

// A file's lines through a window, up to its first TAB.
class WindowLines : public HeaderLines {
public:
  explicit WindowLines(TextWindow& window) : window_(window) {}

  // Builds one line across as many window advances as it needs: the pieces already appended to
  // line stay while the window moves on. Returns tooLong as soon as the whole line would pass
  // maxBytes.
  Status next(std::string& line, std::size_t maxBytes) override;
  int tabLine() const override { return tabLine_; }

  // Where the lines read so far end: the offset, the LFs and the byte
  // before; and the bytes of the window from there on.
  int64_t offset() const { return window_.base() + static_cast<int64_t>(pos_); }
  uint64_t lineEnds() const { return lineEnds_; }
  char lastByte() const { return last_; }
  std::string rest() const { return std::string(window_.data() + pos_, window_.size() - pos_); }

private:
  TextWindow& window_;
  std::size_t pos_ = 0;
  bool ended_ = false;
  int tabLine_ = 0;
  uint64_t lineEnds_ = 0;
  char last_ = 0;
};

HeaderLines::Status WindowLines::next(std::string& line, std::size_t maxBytes) {
  line.clear();
  if (ended_) return Status::none;
  for (;;) {
    const char* start = window_.data() + pos_;
    const std::size_t n = window_.size() - pos_;
    const auto* lf = static_cast<const char*>(std::memchr(start, '\n', n));
    const std::size_t lineBytes = lf ? static_cast<std::size_t>(lf - start) : n;
    const auto* tab = static_cast<const char*>(std::memchr(start, '\t', lineBytes));
    const char* stop = tab ? tab : lf;
    const std::size_t take = stop ? static_cast<std::size_t>(stop - start) : n;
    // The check counts the pieces that earlier windows gave, so a line split across windows is
    // limited as a whole.
    if (line.size() + take > maxBytes) return Status::tooLong;
    line.append(start, take);
    if (take > 0) last_ = start[take - 1];
    pos_ += take;
    if (tab) {
      // The text ends here; the value scan finds the TAB again.
      ended_ = true;
      tabLine_ = static_cast<int>(std::min<uint64_t>(lineEnds_ + 1, INT32_MAX));
      return line.empty() ? Status::none : Status::lastLine;
    }
    if (lf) {
      ++pos_;
      ++lineEnds_;
      last_ = '\n';
      // A CR before the LF is dropped, so CRLF lines read like LF lines, while last_ stays '\n'.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return Status::line;
    }
    // No LF in the rest of the window. At the file's end that text is the last line; otherwise the
    // window drops the bytes consumed and the search starts again at 0, with line keeping the part
    // already read.
    if (window_.final()) {
      ended_ = true;
      return line.empty() ? Status::none : Status::lastLine;
    }
    window_.advance(pos_);
    pos_ = 0;
  }
}

class SurferTextGrid : public GridSource {
public:
  SurferTextGrid(GridFile file, ReadBuffers& buffers, const ScanOptions& options)
      : file_(std::move(file)), buffers_(buffers), options_(options) {
    readHeader();
  }

  std::string formatName() const override { return "Surfer 6 text"; }
  const GridLattice& lattice() const override { return lattice_; }
  // Any value at or above kSurferBlank is blank, not only one equal to it.
  bool isBlank(double value) const override { return value >= kSurferBlank; }

  void readNodes(const std::vector<int32_t>& nodes, std::vector<NodeValue>& out) override {
    const ExtraValues extra = scanValues(file_, buffers_, section_, options_, nodes, out, lines_);
    offsets_.resize(out.size());
    // offsets_ is ascending because the nodes are ascending and their fields lie in the text's
    // order. lineOf's binary search relies on this.
    for (std::size_t k = 0; k < out.size(); ++k) offsets_[k] = out[k].offset;
    warnings_.clear();
    if (extra.found > 0) {
      warnings_.push_back(tooManyValues(file_.path(), extra.line,
                                        static_cast<long long>(extra.found), lattice_.ncols,
                                        lattice_.nrows, extra.atLeast));
    }
  }

  std::vector<InputWarning> warnings() const override { return warnings_; }

  // Only an exact match counts: an offset of no field that readNodes returned gives 0. lines_
  // holds the line of each field in the same order as offsets_.
  int lineOf(int64_t offset) override {
    const auto at = std::lower_bound(offsets_.begin(), offsets_.end(), offset);
    if (at == offsets_.end() || *at != offset) return 0;
    return lines_[static_cast<std::size_t>(at - offsets_.begin())];
  }

private:
  void readHeader();

  GridFile file_;
  ReadBuffers& buffers_;
  ScanOptions options_;
  GridLattice lattice_;
  ValueSection section_;
  std::vector<int64_t> offsets_;  // of the fields readNodes returned, ascending
  std::vector<int32_t> lines_;    // and their lines
  std::vector<InputWarning> warnings_;
};

void SurferTextGrid::readHeader() {
  // The header's chunk is kept within 1 byte to 64 KiB, so a small chunkBytes in the tests also
  // splits the header.
  const std::size_t chunk = std::clamp<std::size_t>(options_.chunkBytes, 1, kHeaderChunk);
  TextWindow window(file_, buffers_.get(0, chunk + TextWindow::kSlack), chunk, -1);
  WindowLines lines(window);
  const TextGridHeader header = readTextGridHeader(lines, file_.path());
  lattice_.ncols = header.columns;
  lattice_.nrows = header.rows;
  lattice_.xMin = header.xMin;
  lattice_.xMax = header.xMax;
  lattice_.yMin = header.yMin;
  lattice_.yMax = header.yMax;
  // A lattice that is refused is reported at the line of the counts.
  checkLattice(lattice_, file_.path(), header.countsLine);

  section_.path = file_.path();
  section_.columns = header.columns;
  section_.rows = header.rows;
  // The value scan resumes exactly where the last header line ended, numbering lines from the LFs
  // counted so far.
  section_.offset = lines.offset();
  section_.lineEnds = lines.lineEnds();
  section_.byteBefore = lines.lastByte();
  // A stream cannot be read again: keep what the header read past itself.
  if (!file_.regular()) section_.prefix = lines.rest();
}

}  // namespace

std::unique_ptr<GridSource> openSurferText(GridFile file, ReadBuffers& buffers) {
  return openSurferText(std::move(file), buffers, ScanOptions{});
}

std::unique_ptr<GridSource> openSurferText(GridFile file, ReadBuffers& buffers,
                                           const ScanOptions& options) {
  return std::make_unique<SurferTextGrid>(std::move(file), buffers, options);
}

}  // namespace borehole
