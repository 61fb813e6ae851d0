// The fields of one record of delimited text as spreadsheets write it: a
// comma or a TAB between fields, fields quoted as spreadsheets quote them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace borehole {

// Where a record stands as its lines come: whether a quoted field is open
// at the end of the lines taken so far, so that the next line continues the
// record (a quoted field may hold line breaks), and where that field
// opened. Each line is scanned once, however many lines the record runs to.
class QuoteScan {
public:
  // Begins a record of fields separated by delimiter.
  void begin(char delimiter);
  // Takes the record's next line, numbered line; returns whether a quoted
  // field is open at its end.
  bool take(std::string_view text, int line);
  // The line on which the open quoted field opened; 0 when none is open.
  int openLine() const { return state_ == State::quoted ? openLine_ : 0; }

private:
  enum class State { fieldStart, unquoted, quoted };
  char delimiter_ = ',';
  State state_ = State::fieldStart;
  int openLine_ = 0;
};

// Splits record at each delimiter outside quotes into fields[0, count), and
// returns count; fields beyond count are left for reuse.
// - A field whose first character after blanks is '"' runs to the next lone
//   '"'; "" inside it stands for one '"'. Only blanks may follow it before
//   the delimiter.
// - Blanks (spaces, and TABs unless TAB is the delimiter) around an unquoted
//   field are dropped; a '"' inside an unquoted field is kept as it is.
// On a malformed record (text after a closing quote, a quote not closed)
// returns 0 and says what is wrong in problem.
std::size_t splitFields(std::string_view record, char delimiter,
                        std::vector<std::string>& fields, std::string& problem);

// Whether field is word in any case, as a header names its columns ("X",
// "Md", "WELL"); word is written in lower case.
bool sameWord(std::string_view field, const char* word);

}  // namespace borehole
