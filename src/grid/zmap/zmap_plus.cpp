#include "grid/zmap/zmap_plus.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "grid/irap/token_stream.h"
#include "grid/too_few_values.h"
#include "core/input_error.h"
#include "core/number.h"

namespace borehole {
namespace {

constexpr std::size_t kStreamBytes = 64 * 1024;

std::string trimmed(const std::string& s) {
  std::size_t first = 0, last = s.size();
  while (first < last && isNumberSpace(s[first])) ++first;
  while (last > first && isNumberSpace(s[last - 1])) --last;
  return s.substr(first, last - first);
}

// The comma-separated fields of a header line, trimmed; a trailing comma
// ends the line rather than adding an empty field.
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(trimmed(line.substr(start, comma == std::string::npos ? comma : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (fields.size() > 1 && fields.back().empty()) fields.pop_back();
  return fields;
}

bool isGridField(const std::string& field) {
  const std::string f = trimmed(field);
  if (f.size() != 4) return false;
  std::string upper;
  for (const char c : f) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper == "GRID";
}

bool isCommentStart(char c) { return c == '!' || c == '+'; }

std::string excerpt(const std::string& s) {
  return "'" + s.substr(0, 40) + (s.size() > 40 ? "...'" : "'");
}

struct HeaderLine {
  std::string text;
  int line = 0;
};

class ZmapPlus : public GridSource {
public:
  ZmapPlus(GridFile file, ReadBuffers& buffers)
      : file_(std::move(file)), tokens_(file_), buffers_(buffers) {
    tokens_.useBuffer(headerRoom_, sizeof headerRoom_);
    tokens_.skipByteOrderMark();
    readHeader();
  }

  std::string formatName() const override { return "ZMAP+"; }
  const GridLattice& lattice() const override { return lattice_; }
  bool isBlank(double value) const override {
    return (hasNull_ && value == null_) || (!textNull_.empty() && std::isnan(value));
  }

  void readNodes(const std::vector<int32_t>& nodes, std::vector<NodeValue>& out) override {
    tokens_.useBuffer(buffers_.get(0, kStreamBytes), kStreamBytes);
    // The file holds the nodes column by column, each column from the top:
    // the wanted ones in the order the file meets them.
    const int32_t ncols = lattice_.ncols, nrows = lattice_.nrows;
    std::vector<std::pair<int64_t, std::size_t>> order;
    order.reserve(nodes.size());
    for (std::size_t w = 0; w < nodes.size(); ++w) {
      const int32_t column = nodes[w] % ncols, row = nodes[w] / ncols;
      order.emplace_back(int64_t{column} * nrows + (nrows - 1 - row), w);
    }
    std::sort(order.begin(), order.end());
    out.assign(nodes.size(), NodeValue{});
    valueLines_.clear();
    warnings_.clear();
    const int64_t wanted = lattice_.nodeCount();
    int64_t k = 0;
    std::size_t w = 0;
    lastLine_ = tokens_.line();
    commentLine_ = 0;
    Token t;
    while (k < wanted) {
      // The values before the next wanted one are only counted, but never
      // on a comment, whose words are no values, nor where a field must be
      // looked at: those are taken one by one.
      if (tokens_.line() != commentLine_) {
        const int64_t target = w < order.size() ? order[w].first : wanted;
        const auto passed = tokens_.skipTokens(static_cast<uint64_t>(target - k), true);
        if (passed > 0) {
          k += static_cast<int64_t>(passed);
          lastLine_ = tokens_.line();
        }
      }
      if (k == wanted || !nextValue(t, k == 0)) break;
      const NodeValue value = valueOf(t);
      if (!value.number) refuseField(t);
      if (w < order.size() && order[w].first == k) {
        out[order[w].second] = value;
        valueLines_.add(t);
        ++w;
      }
      ++k;
    }
    if (k < wanted) throw tooFewValues(file_.path(), lastLine_, k, ncols, nrows);
    countTheRest();
  }

  std::vector<InputWarning> warnings() const override { return warnings_; }

  int lineOf(int64_t offset) override {
    return valueLines_.lineOf(offset);
  }

private:
  [[noreturn]] void refuse(int line, const std::string& message) const {
    throw InputError(file_.path(), line, message);
  }

  // The next field of the values, past the comments: a '!' begins one
  // wherever it stands, to the line's end, and before the first value a
  // line whose first field begins with '+' and is no number is one too (the
  // "+ Grid data starts after this line" of some writers). False at the
  // file's end.
  bool nextValue(Token& t, bool beforeFirst) {
    while (tokens_.next(t)) {
      if (t.line == commentLine_) {
        if (t.offset - commentStart_ >= kMaxTokenBytes) {
          refuse(t.line, "the comment on line " + std::to_string(t.line) + " is longer than " +
                             std::to_string(kMaxTokenBytes) +
                             " bytes, far more than any comment needs");
        }
        continue;
      }
      const bool lineStart = t.line != lastLine_;
      lastLine_ = t.line;
      if (const auto* mark = static_cast<const char*>(std::memchr(t.text, '!', t.size))) {
        commentLine_ = t.line;
        commentStart_ = t.offset + (mark - t.text);
        if (mark == t.text) continue;
        t.size = static_cast<std::size_t>(mark - t.text);
        t.cut = false;
        return true;
      }
      if (beforeFirst && lineStart && t.text[0] == '+' &&
          tokenNumber(t).status == NumberStatus::none) {
        commentLine_ = t.line;
        commentStart_ = t.offset;
        continue;
      }
      return true;
    }
    return false;
  }

  // A value field that holds no number, at its line: the stream first
  // refuses one longer than kMaxTokenBytes.
  [[noreturn]] void refuseField(const Token& t) {
    std::string message = "the value field '" +
                          std::string(t.text, std::min<std::size_t>(t.size, 40)) +
                          (t.size > 40 || t.cut ? "...'" : "'") + " holds no number";
    if (std::memchr(t.text, ',', t.size)) {
      message += ": ZMAP+ values are separated by spaces and line breaks, not commas";
    }
    const int line = t.line;
    if (t.cut) {
      Token after;
      tokens_.next(after);
    }
    refuse(line, message);
  }

  // After the last value, the fields that follow but those of comments are
  // counted, up to kMaxSpaceBytes past it, for a warning: more values than
  // the header announces. Nothing there is refused, as the values are read.
  void countTheRest() {
    const ValuesBeyond beyond = countValuesBeyond(
        tokens_, [this](Token& t) { return nextValue(t, false); },
        [this]() -> uint64_t {
          // A comment's fields are no values: the rest of its line is passed one by one.
          return tokens_.line() != commentLine_ ? tokens_.skipTokens(UINT64_MAX, true) : 0;
        });
    if (beyond.firstLine > 0) {
      warnings_.push_back(tooManyValues(file_.path(), beyond.firstLine,
                                        lattice_.nodeCount() + beyond.count, lattice_.ncols,
                                        lattice_.nrows, beyond.cut));
    }
  }

  NodeValue valueOf(const Token& t) const {
    if (!textNull_.empty() && !t.cut && textNull_.compare(0, std::string::npos, t.text, t.size) == 0) {
      return {hasNull_ ? null_ : std::numeric_limits<double>::quiet_NaN(), true, t.offset};
    }
    const auto r = tokenNumber(t);
    const bool number = r.status != NumberStatus::none;
    return {number ? r.value : 0, number, t.offset};
  }

  // The next header line that is not a comment, its tokens joined by a
  // space; the closing '@' is taken alone, as the values may follow it on
  // its line. The token that shows a line has ended opens the next one.
  HeaderLine nextLine(const std::string& what, bool closing = false) {
    for (;;) {
      if (!havePending_) {
        Token t;
        if (!tokens_.next(t)) refuse(tokens_.line(), "the file ends before the header's " + what);
        pending_ = {std::string(t.text, t.size), t.line};
      }
      havePending_ = false;
      HeaderLine line = pending_;
      if (closing && line.text == "@") return line;
      Token t;
      while (tokens_.next(t)) {
        if (t.line != line.line) {
          pending_ = {std::string(t.text, t.size), t.line};
          havePending_ = true;
          break;
        }
        if (line.text.size() + t.size >= static_cast<std::size_t>(kMaxTokenBytes)) {
          refuse(line.line, "line " + std::to_string(line.line) + " of the header is longer than " +
                                std::to_string(kMaxTokenBytes) + " bytes, far more than any header needs");
        }
        line.text += ' ';
        line.text.append(t.text, t.size);
      }
      if (!isCommentStart(line.text[0])) return line;
    }
  }

  std::vector<std::string> fields(const HeaderLine& line, std::size_t count, const char* names) const {
    std::vector<std::string> f = fieldsOf(line.text);
    if (f.size() < count) {
      refuse(line.line, "expected " + std::to_string(count) + " fields (" + names +
                            ") on the header's line, found " + std::to_string(f.size()) + ": " +
                            excerpt(line.text));
    }
    return f;
  }

  double number(const std::string& field, const char* name, int line) const {
    const auto r = parseDouble(field.data(), field.data() + field.size());
    if (field.empty() || r.status == NumberStatus::none || r.ptr != field.data() + field.size()) {
      refuse(line, std::string("expected ") + name + " as a number, found " + excerpt(field));
    }
    return r.value;
  }

  int32_t count(const std::string& field, const char* name, int line) const {
    const auto r = parseInt(field.data(), field.data() + field.size());
    if (field.empty() || r.status != NumberStatus::ok || r.ptr != field.data() + field.size()) {
      refuse(line, std::string("expected ") + name +
                       " as a whole number from 1 to 2147483647, found " + excerpt(field));
    }
    return r.value;
  }

  void readHeader() {
    const HeaderLine first = nextLine("first line (@NAME, GRID, N)");
    const std::vector<std::string> id = fieldsOf(first.text);
    if (first.text[0] != '@' || id.size() < 2 || !isGridField(id[1])) {
      refuse(first.line, "a ZMAP+ grid starts with a line '@NAME, GRID, N', found " + excerpt(first.text));
    }

    const HeaderLine format = nextLine("line of W, NULL, NULLTEXT, D, S");
    const auto f = fields(format, 3, "W, NULL, NULLTEXT, D, S");
    textNull_ = f[2];
    if (!f[1].empty()) {
      const auto r = parseDouble(f[1].data(), f[1].data() + f[1].size());
      if (r.status != NumberStatus::none && r.ptr == f[1].data() + f[1].size()) {
        if (!std::isfinite(r.value)) refuse(format.line, "the null value " + excerpt(f[1]) + " is not finite");
        null_ = r.value;
        hasNull_ = true;
      } else if (textNull_.empty()) {
        // Some writers put a text of their own there ("%.0-1g") when the
        // grid has no null: no value can match it.
        textNull_ = f[1];
      }
    }

    const HeaderLine extent = nextLine("line of NROWS, NCOLS, XMIN, XMAX, YMIN, YMAX");
    const auto e = fields(extent, 6, "NROWS, NCOLS, XMIN, XMAX, YMIN, YMAX");
    lattice_.nrows = count(e[0], "NROWS (the number of rows)", extent.line);
    lattice_.ncols = count(e[1], "NCOLS (the number of columns)", extent.line);
    lattice_.xMin = number(e[2], "XMIN", extent.line);
    lattice_.xMax = number(e[3], "XMAX", extent.line);
    lattice_.yMin = number(e[4], "YMIN", extent.line);
    lattice_.yMax = number(e[5], "YMAX", extent.line);

    const HeaderLine unused = nextLine("line of three numbers after NROWS ... YMAX");
    if (unused.text == "@") {
      refuse(unused.line, "the header's line of three numbers after NROWS ... YMAX is missing: found '@'");
    }
    const HeaderLine close = nextLine("closing '@'", true);
    if (close.text != "@") {
      refuse(close.line, "expected '@' alone to close the header, found " + excerpt(close.text));
    }
    checkLattice(lattice_, file_.path(), extent.line);
  }

  GridFile file_;
  TokenStream tokens_;
  ReadBuffers& buffers_;
  char headerRoom_[4096];
  HeaderLine pending_;
  bool havePending_ = false;
  double null_ = 0;
  bool hasNull_ = false;
  std::string textNull_;
  GridLattice lattice_;
  TokenLines valueLines_;  // the line of each value read
  // Where the values stand: the line of the last field taken, of the comment
  // being passed (0: none).
  int lastLine_ = 0, commentLine_ = 0;
  int64_t commentStart_ = 0;  // the offset of its '!' or '+'
  std::vector<InputWarning> warnings_;
};

}  // namespace

ZmapLook zmapLook(const std::string& head) {
  std::size_t p = 0;
  for (;;) {
    while (p < head.size() && isNumberSpace(head[p])) ++p;
    if (p == head.size()) return ZmapLook::undecided;
    if (!isCommentStart(head[p])) break;
    p = head.find('\n', p);
    if (p == std::string::npos) return ZmapLook::undecided;
  }
  if (head[p] != '@') return ZmapLook::no;
  const std::size_t comma = head.find(',', p);
  const std::size_t eol = head.find('\n', p);
  if (eol != std::string::npos && (comma == std::string::npos || eol < comma)) {
    return ZmapLook::no;
  }
  if (comma == std::string::npos) return ZmapLook::undecided;
  const std::size_t next = head.find_first_of(",\n", comma + 1);
  if (next == std::string::npos) return ZmapLook::undecided;
  return isGridField(head.substr(comma + 1, next - comma - 1)) ? ZmapLook::yes : ZmapLook::no;
}

std::unique_ptr<GridSource> openZmapPlus(GridFile file, ReadBuffers& buffers) {
  return std::make_unique<ZmapPlus>(std::move(file), buffers);
}

}  // namespace borehole
