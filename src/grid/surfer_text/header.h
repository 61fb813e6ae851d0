// The header of a text grid, read by getGRID from a whole text and by the
// streaming scan from a file, with the same rules and the same refusals.
//
// Line 1 is not read; the next four lines that hold more than spaces give
// the column and row counts, xMin xMax, yMin yMax and zMin zMax, each two
// fields separated by spaces and read by the number rule; whatever follows
// on a line is ignored. The values start after the fourth of those lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace borehole {

// No line of a header needs more bytes than this; a longer one (line 1 and
// blank lines included) is refused, so an endless input stops early.
constexpr std::size_t kMaxHeaderLineBytes = std::size_t{1} << 20;
// Nor does a header need more than this of blank lines (their bytes, and
// one for each line end): an endless stream of them is refused here.
constexpr std::size_t kMaxHeaderBlankBytes = std::size_t{4} << 20;

struct TextGridHeader {
  int32_t columns = 0, rows = 0;
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0, zMin = 0, zMax = 0;
  int countsLine = 0;        // the line of the counts
  uint64_t lineEnds = 0;     // the LFs of the header: the values start on line lineEnds + 1
};

// Where the header's lines come from.
class HeaderLines {
public:
  enum class Status {
    line,      // a line that an LF ends
    lastLine,  // a line that the end of the text ends
    none,      // the text has ended: no line
    tooLong,   // a line of more than the bytes allowed
  };
  virtual ~HeaderLines() = default;
  // The next line into line, without its LF and without a CR just before
  // that LF (other CRs stay), holding at most maxBytes bytes (the CR
  // counted).
  virtual Status next(std::string& line, std::size_t maxBytes) = 0;
  // The line of the TAB where the text ends, 0 when it holds none; known
  // once next has given lastLine or none.
  virtual int tabLine() const = 0;
};

// The lines of a text in memory that ends at its first TAB, if any, on
// tabLine (0: none).
class TextLines : public HeaderLines {
public:
  TextLines(const char* text, std::size_t size, int tabLine)
      : text_(text), size_(size), tabLine_(tabLine) {}
  Status next(std::string& line, std::size_t maxBytes) override;
  int tabLine() const override { return tabLine_; }
  // Where the next line starts.
  std::size_t position() const { return pos_; }

private:
  const char* text_;
  std::size_t size_;
  int tabLine_;
  std::size_t pos_ = 0;
};

// Reads the header from lines. Throws InputError(path, line, ...) when a
// line is longer than kMaxHeaderLineBytes, when its blank lines hold more
// than kMaxHeaderBlankBytes (at the line that passes it), when the text ends
// before a
// header line (saying so when it ends at a TAB or when its lines end with
// a lone CR), when a header line lacks one of its numbers, when a count is
// negative or beyond the 32-bit range, and when the node count is beyond
// the 32-bit range.
TextGridHeader readTextGridHeader(HeaderLines& lines, const std::string& path);

}  // namespace borehole
