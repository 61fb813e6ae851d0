// A table in a well file, as spreadsheets save it: a header naming its
// columns, then one record a line, by the rules of a list of locations.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "sites/csv_fields.h"
#include "sites/wells/well_text.h"

namespace borehole {

class CsvTable {
public:
  static constexpr std::size_t kNone = std::string_view::npos;

  // The table of text whose header is its first line that is neither blank
  // nor a '#' line: fields separated by TABs if it holds one, else by
  // commas. headerLine() is 0 when text holds no such line, and when the
  // line does not split into fields.
  explicit CsvTable(const WellText& text);

  int headerLine() const { return headerLine_; }
  const std::string& label() const { return text_.label; }

  // The first field of the header named one of names (lower case; the
  // header in any case), kNone when none. Throws InputError at the header
  // for a name the header gives twice.
  std::size_t column(std::initializer_list<const char*> names) const;
  // The name of field i of the header, as it writes it.
  const std::string& columnName(std::size_t i) const { return header_[i]; }

  // Moves to the next record, and returns false after the last. A record
  // may run over several lines inside a quoted field; blank lines and
  // records of empty fields alone are skipped; a '#' is data here. Throws
  // InputError for a malformed record and for a quoted field still open at
  // the end of the file.
  bool next();
  int line() const { return recordLine_; }  // where the record begins

  // The text of field i of the record; "" beyond its fields.
  std::string_view text(std::size_t i) const {
    return i < count_ ? std::string_view(fields_[i]) : std::string_view();
  }
  // Field i of the record as a finite number by the number rule. Throws
  // InputError at the record naming the column for anything else.
  double number(std::size_t i) const;

private:
  const WellText& text_;
  int headerLine_ = 0;
  char delimiter_ = ',';
  std::vector<std::string> header_;
  int next_ = 0;        // the next line to take, 1-based
  int recordLine_ = 0;
  std::string record_;
  QuoteScan quotes_;
  std::vector<std::string> fields_;
  std::size_t count_ = 0;
  std::string problem_;
};

}  // namespace borehole
