// The fields of one record of delimited text as spreadsheets write it: a
// comma or a TAB between fields, fields quoted as spreadsheets quote them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace borehole {

// Whether record ends inside a quoted field, so that the next line of the
// text continues the record (a quoted field may hold line breaks).
bool endsInsideQuotes(std::string_view record, char delimiter);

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

}  // namespace borehole
