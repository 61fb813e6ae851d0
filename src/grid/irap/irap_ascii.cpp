/*
 * Reads an IRAP classic ASCII grid. The constructor takes the header's twelve named fields and
 * seven more from a 4096-byte buffer inside the object, then turns them into a lattice, either on
 * map axes or on rotated axes of its own. readNodes then switches the token stream to a shared 64
 * KiB buffer. It skips the tokens before each wanted node, parses only the wanted ones and records
 * their lines. After the last value it counts any extra tokens to produce a warning.
 */
#include "grid/irap/irap_ascii.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "grid/irap/irap_header.h"
#include "grid/irap/token_stream.h"
#include "grid/too_few_values.h"
#include "core/input_error.h"
#include "core/number.h"
#include "core/text_format.h"

namespace borehole {
namespace {

// The size of the streaming buffer borrowed from ReadBuffers slot 0 for readNodes.
constexpr std::size_t kStreamBytes = 64 * 1024;
// isBlank treats every value at or above this as blank. A NaN compares false, so it is not blank.
constexpr double kBlank = 9999900;

// The header's first twelve fields, as messages name them; seven more follow.
enum Field { id, ny, xinc, yinc, xmin, xmax, ymin, ymax, nx, rot, x0, y0, kNamed };
const char* const kNames[kNamed] = {"-996", "NY",  "XINC", "YINC", "XMIN", "XMAX",
                                    "YMIN", "YMAX", "NX",   "ROT",  "X0",   "Y0"};

// A field as a refusal of its text names it.
std::string described(int f) {
  // For example, described(ny) gives "NY (the number of rows)", while described(xmin) gives just
  // "XMIN".
  const char* what = f == ny ? "the number of rows" : f == nx ? "the number of columns"
                   : f == xinc ? "the spacing of columns" : f == yinc ? "the spacing of rows"
                   : f == rot ? "the rotation" : nullptr;
  return what ? std::string(kNames[f]) + " (" + what + ")" : kNames[f];
}

std::string excerpt(const Token& t) {
  const std::string text(t.text, std::min<std::size_t>(t.size, 40));
  // A 50-byte token shows its first 40 bytes followed by "...'". A token the stream cut short is
  // marked the same way.
  return "'" + text + (t.size > 40 || t.cut ? "...'" : "'");
}

class IrapAscii : public GridSource {
public:
  IrapAscii(GridFile file, ReadBuffers& buffers)
      : file_(std::move(file)), tokens_(file_), buffers_(buffers) {
    // The header is read into headerRoom_ so that the constructor does not need ReadBuffers.
    // readNodes supplies the larger buffer later.
    tokens_.useBuffer(headerRoom_, sizeof headerRoom_);
    tokens_.skipByteOrderMark();
    readHeader();
    checkHeader();
  }

  std::string formatName() const override { return "IRAP classic ASCII"; }
  const GridLattice& lattice() const override { return lattice_; }
  bool isBlank(double value) const override { return value >= kBlank; }

  void readNodes(const std::vector<int32_t>& nodes, std::vector<NodeValue>& out) override {
    tokens_.useBuffer(buffers_.get(0, kStreamBytes), kStreamBytes);
    out.clear();
    out.reserve(nodes.size());
    valueLines_.clear();
    warnings_.clear();
    const int64_t wanted = lattice_.nodeCount();
    int64_t k = 0;
    std::size_t w = 0;
    int lastLine = tokens_.line();
    Token t;
    for (; k < wanted; ++k) {
      // The tokens before the next wanted one are only counted.
      const int64_t target = w < nodes.size() ? nodes[w] : wanted;
      k += static_cast<int64_t>(tokens_.skipTokens(static_cast<uint64_t>(target - k), false));
      // A file that ends before wanted tokens leaves k < wanted, and the check after the loop
      // refuses it.
      if (k == wanted || !tokens_.next(t)) break;
      lastLine = t.line;
      // A token reached short of its target, because skipTokens stopped early, is counted by ++k
      // and passed over.
      if (w == nodes.size() || nodes[w] != k) continue;
      const auto r = tokenNumber(t);
      // Any status other than none keeps the parsed value. A field with no number reads 0 with
      // number false, so the caller can warn.
      const bool number = r.status != NumberStatus::none;
      out.push_back({number ? r.value : 0, number, t.offset});
      valueLines_.add(t);
      ++w;
    }
    if (k < wanted) {
      // k is the number of values the file actually holds, which tooFewValues sets against ncols
      // by nrows.
      throw tooFewValues(file_.path(), lastLine, k, lattice_.ncols, lattice_.nrows);
    }
    // Reached only when every value the lattice needs is present.
    countTheRest();
  }

  int lineOf(int64_t offset) override {
    return valueLines_.lineOf(offset);
  }

  std::vector<InputWarning> warnings() const override { return warnings_; }

private:
  [[noreturn]] void refuse(int line, const std::string& message) const {
    throw InputError(file_.path(), line, message);
  }

  // After the last value, the fields that follow are counted, up to
  // kMaxSpaceBytes past it, for a warning: more values than the header
  // announces. Nothing there is refused, as the values are read.
  void countTheRest() {
    const ValuesBeyond beyond = countValuesBeyond(
        tokens_, [this](Token& t) { return tokens_.next(t); },
        [this] { return tokens_.skipTokens(UINT64_MAX, false); });
    // A firstLine of 0 means nothing follows the last value.
    if (beyond.firstLine > 0) {
      // For a 3 by 2 grid followed by 2 extra values, the warning counts 8 values.
      warnings_.push_back(tooManyValues(file_.path(), beyond.firstLine,
                                        lattice_.nodeCount() + beyond.count, lattice_.ncols,
                                        lattice_.nrows, beyond.cut));
    }
  }

  Token nextField(const std::string& name) {
    Token t;
    if (!tokens_.next(t)) refuse(tokens_.line(), "the file ends before the header's " + name);
    return t;
  }

  void readHeader() {
    for (int f = id; f < kNamed; ++f) {
      const Token t = nextField(described(f));
      fieldLines_[f] = t.line;
      if (f == id || f == ny || f == nx) {
        const auto r = parseInt(t.text, t.text + t.size);
        // A whole number must be uncut, parse cleanly and use the entire token, so "12.0" is
        // refused as NX.
        const bool whole = !t.cut && r.status == NumberStatus::ok && r.ptr == t.text + t.size;
        // The -996 check comes before the whole-number check, so a non-numeric first field gets
        // the message about how the format starts.
        if (f == id && !(whole && r.value == -996)) {
          refuse(t.line, "an IRAP classic ASCII grid starts with -996, found " + excerpt(t));
        }
        if (!whole) {
          refuse(t.line, "expected " + described(f) + " as a whole number from 1 to 2147483647, found " + excerpt(t));
        }
        header_[f] = r.value;
      } else {
        const auto r = tokenNumber(t);
        if (r.status == NumberStatus::none) {
          refuse(t.line, "expected " + described(f) + " as a number, found " + excerpt(t));
        }
        header_[f] = r.value;
      }
    }
    // These seven fields must exist, but their values are not used.
    for (int zero = 0; zero < 7; ++zero) nextField("seven fields after Y0");
  }

  void checkHeader() {
    lattice_.ncols = static_cast<int32_t>(header_[nx]);
    lattice_.nrows = static_cast<int32_t>(header_[ny]);
    lattice_.xMin = header_[xmin];
    lattice_.xMax = header_[xmax];
    lattice_.yMin = header_[ymin];
    lattice_.yMax = header_[ymax];
    // Counts below 1, or more than INT32_MAX nodes (for example 50000 by 50000), go to
    // checkLattice with the line of NX when columns are at fault and NY otherwise.
    if (lattice_.ncols < 1 || lattice_.nrows < 1 || lattice_.nodeCount() > INT32_MAX) {
      checkLattice(lattice_, file_.path(), fieldLines_[lattice_.ncols < 1 ? nx : ny]);
    }
    // A rotated grid takes its own checks and lattice and skips the map-axis extent checks below.
    if (!irapKeepsMapAxes(header_[rot], header_[yinc], lattice_.nrows)) {
      checkRotated();
      return;
    }
    checkSpacing(xinc, xmin, xmax, lattice_.ncols, "columns");
    checkSpacing(yinc, ymin, ymax, lattice_.nrows, "rows");
    // Any other lattice refusal on map axes is reported at the line of XMIN.
    checkLattice(lattice_, file_.path(), fieldLines_[xmin]);
  }

  // A grid on axes of its own: located by its first node, spacings and
  // rotation alone, which must then be finite.
  void checkRotated() {
    // Only these fields locate a rotated grid, so XMAX and YMAX are not required to be finite.
    for (const Field f : {xmin, ymin, xinc, yinc, rot}) {
      if (!std::isfinite(header_[f])) {
        refuse(fieldLines_[f], "expected " + described(f) + " as a finite number, found " +
                                   messageNumber(header_[f]));
      }
    }
    const IrapAxis columns{kNames[xinc], kNames[xmin], kNames[xmax], header_[xinc],
                           header_[xmin], header_[xmax], lattice_.ncols, "columns"};
    const IrapAxis rows{kNames[yinc], kNames[ymin], kNames[ymax], header_[yinc],
                        header_[ymin], header_[ymax], lattice_.nrows, "rows"};
    for (const IrapAxis* axis : {&columns, &rows}) {
      // The second argument is true for the rows axis, so the spacing refusal is phrased for rows
      // there.
      const std::string spacing = irapSpacingRefusal(*axis, axis == &rows);
      if (!spacing.empty()) refuse(fieldLines_[axis == &rows ? yinc : xinc], spacing);
    }
    // This replaces the map-axis lattice built in checkHeader with one on the grid's own axes.
    lattice_ = irapRotatedLattice(lattice_.ncols, lattice_.nrows, header_[xmin], header_[ymin],
                                  header_[xinc], header_[yinc], header_[rot]);
    checkLattice(lattice_, file_.path(), fieldLines_[xinc]);
  }

  // Spacing is checked before extent, and each refusal points to the line of the field it
  // concerns: the increment or the last coordinate.
  void checkSpacing(Field inc, Field first, Field last, int32_t count, const char* what) const {
    const IrapAxis axis{kNames[inc],  kNames[first], kNames[last], header_[inc],
                        header_[first], header_[last], count,        what};
    const std::string spacing = irapSpacingRefusal(axis);
    if (!spacing.empty()) refuse(fieldLines_[inc], spacing);
    const std::string extent = irapExtentRefusal(axis);
    if (!extent.empty()) refuse(fieldLines_[last], extent);
  }

  GridFile file_;
  TokenStream tokens_;
  ReadBuffers& buffers_;
  char headerRoom_[4096];
  double header_[kNamed] = {};
  int fieldLines_[kNamed] = {};
  GridLattice lattice_;
  // Filled as values are read, so lineOf can answer only for fields that readNodes took.
  TokenLines valueLines_;  // the line of each value read
  std::vector<InputWarning> warnings_;
};

}  // namespace

std::unique_ptr<GridSource> openIrapAscii(GridFile file, ReadBuffers& buffers) {
  return std::make_unique<IrapAscii>(std::move(file), buffers);
}

}  // namespace borehole
