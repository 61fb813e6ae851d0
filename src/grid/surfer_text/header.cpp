#include "grid/surfer_text/header.h"

#include <cstring>

#include "core/input_error.h"
#include "core/number.h"
#include "core/text_file.h"

namespace borehole {
namespace {

// Indexed by header line h (0 to 3) and field f, for the messages of lacks, endsBefore and
// tooManyBlank.
const char* const kHeaderNames[4][2] = {
    {"number of columns", "number of rows"},
    {"X of the first column", "X of the last column"},
    {"Y of the first row", "Y of the last row"},
    {"lowest value", "highest value"},
};

// One header line: its number, its text and its two fields, each from its
// first non-space to the next space or the line's end.
struct HeaderLine {
  int line = 0;
  std::string text;
  // Offsets, not pointers, so that moving a HeaderLine into header[h] leaves field() pointing into
  // its own text.
  std::size_t starts[2] = {std::string::npos, std::string::npos};  // npos: no such field

  // Field f, nullptr where the line holds no such field.
  const char* field(int f) const {
    return starts[f] == std::string::npos ? nullptr : text.data() + starts[f];
  }
  const char* end() const { return text.data() + text.size(); }
};

// Only spaces separate, so a comma stays inside a field. For "  3 5 extra" starts becomes {2, 4}
// and the third field is ignored; for "7" it becomes {0, npos}.
void splitFields(HeaderLine& hl) {
  std::size_t p = 0;
  const std::size_t end = hl.text.size();
  for (std::size_t& start : hl.starts) {
    while (p != end && hl.text[p] == ' ') ++p;
    start = p != end ? p : std::string::npos;
    while (p != end && hl.text[p] != ' ') ++p;
  }
}

// An empty line counts as blank.
bool blank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

// Takes the header's lines one by one, counting them and remembering what
// explains a text that ends too soon.
class HeaderReader {
public:
  HeaderReader(HeaderLines& lines, const std::string& path) : lines_(lines), path_(path) {}

  // Line 1, which is not read.
  void skipFirst() { take(1); }

  // The next line that holds more than spaces, as header line h.
  HeaderLine nextHeaderLine(int h) {
    for (;;) {
      ++line_;
      const HeaderLines::Status status = take(line_);
      // Status none means no bytes were left at all.
      if (status == HeaderLines::Status::none) throw endsBefore(h);
      if (!blank(text_)) break;
      // The +1 counts the LF that a full line consumed; a last line has none.
      blankBytes_ += text_.size() + (status == HeaderLines::Status::line ? 1 : 0);
      if (blankBytes_ > kMaxHeaderBlankBytes) throw tooManyBlank(h);
      // A blank last line leaves nothing more to read, so the header is known to be short here.
      if (status == HeaderLines::Status::lastLine) throw endsBefore(h);
    }
    HeaderLine hl;
    hl.line = line_;
    hl.text = std::move(text_);
    // The moved-from string is cleared so that the next take starts from an empty text_.
    text_.clear();
    splitFields(hl);
    return hl;
  }

  InputError lacks(const HeaderLine& hl, int h, int f) const {
    const char* field = hl.field(f);
    std::string message = "header line " + std::to_string(hl.line) + " lacks the " +
                          kHeaderNames[h][f];
    if (field) message += ", found " + quotedExcerpt(field, hl.end());
    // The line source cut the text at a TAB on this very line, so the missing field may lie past
    // it.
    if (lines_.tabLine() == hl.line) {
      message += "; the text ends at the TAB on line " + std::to_string(hl.line) +
                 ": separate numbers with spaces";
    }
    return InputError(path_, hl.line, message);
  }

  uint64_t lineEnds() const { return lineEnds_; }

private:
  HeaderLines::Status take(int line) {
    const HeaderLines::Status status = lines_.next(text_, kMaxHeaderLineBytes);
    if (status == HeaderLines::Status::tooLong) {
      throw InputError(path_, line,
                       "line " + std::to_string(line) + " is longer than " +
                           std::to_string(kMaxHeaderLineBytes) +
                           " bytes, far too long for a line of a grid's header");
    }
    if (status == HeaderLines::Status::line) ++lineEnds_;
    // A CR is recorded from the first line that holds one. TextLines drops only the CR before an
    // LF, so one left in the text there is a lone CR.
    if (loneCrLine_ == 0 && status != HeaderLines::Status::none &&
        text_.find('\r') != std::string::npos) {
      loneCrLine_ = line;
    }
    return status;
  }

  InputError endsBefore(int h) const {
    const std::string what = "the header line with the " + std::string(kHeaderNames[h][0]) +
                             " and the " + kHeaderNames[h][1];
    // A lone CR is reported first, then a TAB, then the plain end of the text.
    if (loneCrLine_ > 0) {
      // Lines that end with CR alone run together into one.
      return InputError(path_, loneCrLine_,
                        "the lines end with a lone CR from line " +
                            std::to_string(loneCrLine_) +
                            " on, and only LF or CR LF ends a line: the file ends before " +
                            what);
    }
    const int tab = lines_.tabLine();
    if (tab > 0) {
      return InputError(path_, tab,
                        "the text ends at the TAB on line " + std::to_string(tab) +
                            ", before " + what + ": separate numbers with spaces");
    }
    return InputError(path_, line_, "the file ends before " + what);
  }

  InputError tooManyBlank(int h) const {
    return InputError(path_, line_,
                      "the header's blank lines hold more than " +
                          std::to_string(kMaxHeaderBlankBytes) + " bytes by line " +
                          std::to_string(line_) + ", and no header line with the " +
                          kHeaderNames[h][0] + " and the " + kHeaderNames[h][1] +
                          " yet: reading stopped there");
  }

  HeaderLines& lines_;
  const std::string& path_;
  std::string text_;
  std::size_t blankBytes_ = 0;
  // Starts at 1 for the skipped line, so the first header line read is 2.
  int line_ = 1;
  int loneCrLine_ = 0;
  uint64_t lineEnds_ = 0;
};

}  // namespace

// Finds the next LF with memchr and returns the bytes before it. For "a\r\nb" it returns "a"
// (line), then "b" (lastLine), then none. maxBytes counts a CR that comes before the LF. tooLong
// leaves pos_ where it was, and a last line keeps its trailing CR.
HeaderLines::Status TextLines::next(std::string& line, std::size_t maxBytes) {
  line.clear();
  if (pos_ >= size_) return Status::none;
  const char* start = text_ + pos_;
  const void* lf = std::memchr(start, '\n', size_ - pos_);
  const std::size_t length =
      lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : size_ - pos_;
  if (length > maxBytes) return Status::tooLong;
  line.assign(start, length);
  pos_ += length;
  if (!lf) return Status::lastLine;
  ++pos_;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return Status::line;
}

namespace {

// The counts of header line 1: whole numbers from 0 on.
void readCounts(const HeaderReader& reader, const HeaderLine& hl, const std::string& path,
                int32_t counts[2]) {
  for (int f = 0; f < 2; ++f) {
    const char* field = hl.field(f);
    // A missing field is treated as status none, so lacks reports it with the name of the count.
    const auto count = field ? parseInt(field, hl.end())
                             : NumberResult<int32_t>{0, nullptr, NumberStatus::none};
    if (count.status == NumberStatus::none) throw reader.lacks(hl, 0, f);
    // The message quotes the field up to count.ptr, where the parse stopped.
    if (count.status == NumberStatus::outOfRange || count.value < 0) {
      throw InputError(path, hl.line,
                       "the " + std::string(kHeaderNames[0][f]) + " " +
                           quotedExcerpt(field, count.ptr) +
                           " must be a whole number from 0 to 2147483647");
    }
    counts[f] = count.value;
  }
}

// After every number is read: a node count beyond the 32-bit range.
void checkNodeCount(const HeaderLine& hl, const std::string& path, const int32_t counts[2]) {
  // Two int32 counts multiply within long long without overflow. For example, 50000 x 50000 gives
  // 2500000000, which is over INT32_MAX and is refused.
  const long long nodes = static_cast<long long>(counts[0]) * counts[1];
  if (nodes > INT32_MAX) {
    throw InputError(path, hl.line,
                     std::to_string(counts[0]) + " columns x " + std::to_string(counts[1]) +
                         " rows make " + std::to_string(nodes) +
                         " nodes, more than the 2147483647 a grid may hold");
  }
}

// The two numbers of header line h (1 ... 3).
void readPair(const HeaderReader& reader, const HeaderLine& hl, int h, double pair[2]) {
  for (int f = 0; f < 2; ++f) {
    const char* field = hl.field(f);
    const auto value = field ? parseDouble(field, hl.end())
                             : NumberResult<double>{0, nullptr, NumberStatus::none};
    if (value.status == NumberStatus::none) throw reader.lacks(hl, h, f);
    pair[f] = value.value;
  }
}

}  // namespace

TextGridHeader readTextGridHeader(HeaderLines& lines, const std::string& path) {
  HeaderReader reader(lines, path);
  reader.skipFirst();
  HeaderLine header[4];
  // All four lines are taken before any is parsed, so a text that ends too soon is reported before
  // a bad field on an earlier line.
  for (int h = 0; h < 4; ++h) header[h] = reader.nextHeaderLine(h);

  int32_t counts[2];
  double reals[6];
  readCounts(reader, header[0], path, counts);
  for (int h = 1; h < 4; ++h) readPair(reader, header[h], h, reals + (h - 1) * 2);
  // The node count is checked after every number is read, so a missing or unreadable field is
  // reported before a grid that is too large.
  checkNodeCount(header[0], path, counts);

  TextGridHeader result;
  result.columns = counts[0];
  result.rows = counts[1];
  result.xMin = reals[0];
  result.xMax = reals[1];
  result.yMin = reals[2];
  result.yMax = reals[3];
  result.zMin = reals[4];
  result.zMax = reals[5];
  result.countsLine = header[0].line;
  result.lineEnds = reader.lineEnds();
  return result;
}

}  // namespace borehole
