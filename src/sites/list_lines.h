// The lines of a list as its text comes, a block at a time: where each
// line ends, whichever line ends the program that saved the list wrote.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace borehole {

// Cuts a list into lines. The first line end decides how the list's lines
// end:
// - LF, as editors and spreadsheets save a list: lines end at each LF, and
//   a CR before it is dropped (CR LF reads as LF); a CR elsewhere is text.
// - A lone CR, as old spreadsheet programs save a list: lines end at each
//   CR, LF or CR LF alike, so that an LF such a list holds (a spreadsheet's
//   line break inside a cell) still ends a line. A line end in a quoted
//   field is the reader's to join.
// Lines are handed on without their line end; a line that runs across
// blocks is handed on once whole.
class ListLines {
public:
  explicit ListLines(std::function<void(std::string_view)> take) : take_(std::move(take)) {}

  // The next block of the text.
  void feed(std::string_view block);
  // The end of the text: hands on a last line that has no line end.
  void finish();

private:
  enum class Ends { undecided, lf, cr };
  void hand(std::string_view line);

  std::function<void(std::string_view)> take_;
  Ends ends_ = Ends::undecided;
  bool afterCr_ = false;  // the last block ended in a CR: an LF that opens the next pairs with it
  std::string carry_;     // a line that runs across blocks
};

}  // namespace borehole
