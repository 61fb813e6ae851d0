// A table in a well file, as spreadsheets save it: a header naming its
// columns, then one record a line, by the rules of a list of locations.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sites/csv_fields.h"

namespace borehole {

class CsvTable {
public:
  static constexpr std::size_t kNone = std::string_view::npos;

  // A table whose lines are taken one at a time, in order, from line 1.
  explicit CsvTable(std::string label) : label_(std::move(label)) {}

  // Takes line n of the text, and returns whether it completes a record,
  // which text(), number() and line() then give until the next call. The
  // header is the first line that is neither blank nor a '#' line: fields
  // separated by TABs if it holds one, else by commas; when it does not
  // split into fields the table has no header, and no records. A record
  // may run over several lines inside a quoted field; blank lines and
  // records of empty fields alone are skipped; below the header a '#' is
  // data. Throws InputError for a malformed record.
  bool take(std::string_view line, int n);
  // A beginning of line that take() reads as it reads the whole line for
  // the first count fields of its record, when the line holds a record of
  // its own (no quotes, no record open); else line.
  std::string_view firstFields(std::string_view line, std::size_t count);
  // The end of the text. Throws InputError for a quoted field still open.
  void finish() const;

  // Whether a quoted field of the last line taken runs on past it.
  bool recordOpen() const { return open_; }
  // 0 until the header has come, and for a table without one.
  int headerLine() const { return headerLine_; }
  // Whether the header line has been taken, whether or not it split.
  bool headerTaken() const { return headerTaken_; }
  const std::string& label() const { return label_; }

  // The first field of the header named one of names (lower case; the
  // header in any case), kNone when none. Throws InputError at the header
  // for a name the header gives twice.
  std::size_t column(std::initializer_list<const char*> names) const;
  // The name of field i of the header, as it writes it.
  const std::string& columnName(std::size_t i) const { return header_[i]; }

  int line() const { return recordLine_; }  // where the record begins

  // The text of field i of the record; "" beyond its fields.
  std::string_view text(std::size_t i) const {
    return i < count_ ? std::string_view(fields_[i]) : std::string_view();
  }
  // Field i of the record as a finite number by the number rule. Throws
  // InputError at the record naming the column for anything else.
  double number(std::size_t i) const;

private:
  bool takeHeader(std::string_view line, int n);
  bool split(std::string_view record);

  std::string label_;
  bool headerTaken_ = false;
  int headerLine_ = 0;
  char delimiter_ = ',';
  std::vector<std::string> header_;
  bool open_ = false;  // a record's quoted field runs on to the next line
  int recordLine_ = 0;
  std::string record_;  // the lines of a record that runs over several
  QuoteScan quotes_;
  std::vector<std::string> fields_;
  std::size_t count_ = 0;
  std::string problem_;
};

}  // namespace borehole
