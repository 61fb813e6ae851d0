/*
 * Reads a delimited table a line at a time. The first line that is neither blank nor a '#' line
 * sets the delimiter and the header. Each later line either completes a record, is skipped, or
 * extends a quoted field that record_ collects across lines. take() sends that first line to
 * takeHeader() once, then asks quotes_ whether a quoted field stays open; split() fills fields_
 * and count_, which text() and number() read until the next take(). finish() must follow the last
 * line for an unclosed quote to be reported.
 */
#include "sites/wells/csv_table.h"

#include "core/input_error.h"
#include "core/text_file.h"
#include "core/text_format.h"
#include "sites/wells/well_text.h"

namespace borehole {

// Always returns false, since a header is never a record. headerTaken_ is set even when the split
// fails; headerLine_ then stays 0, and take() ignores every later line.
bool CsvTable::takeHeader(std::string_view line, int n) {
  const std::string_view text = trimmed(line);
  if (text.empty() || text.front() == '#') return false;
  headerTaken_ = true;
  delimiter_ = text.find('\t') != std::string_view::npos ? '\t' : ',';
  const std::size_t count = splitFields(line, delimiter_, header_, problem_);
  header_.resize(count);
  if (count > 0) headerLine_ = n;
  return false;
}

// The lowest field index among all names wins, not the first name listed: for names {"inc",
// "incl"} and header MD,Incl,Inc, incl at field 1 beats inc at 2. Two different names, each
// present once, do not throw.
std::size_t CsvTable::column(std::initializer_list<const char*> names) const {
  std::size_t found = kNone;
  for (const char* name : names) {
    std::size_t first = kNone;
    for (std::size_t i = 0; i < header_.size(); ++i) {
      if (!sameWord(header_[i], name)) continue;
      if (first != kNone) {
        throw InputError(label(), headerLine_,
                         "the header names column " + quotedExcerpt(header_[i]) +
                             " twice: fields " + std::to_string(first + 1) + " and " +
                             std::to_string(i + 1));
      }
      first = i;
    }
    if (first < found) found = first;
  }
  return found;
}

bool CsvTable::take(std::string_view line, int n) {
  if (!headerTaken_) return takeHeader(line, n);
  if (headerLine_ == 0) return false;
  // Inside a quoted field the line joins record_ after a newline, and the joined text is split
  // once the quote closes.
  if (open_) {
    record_ += '\n';
    record_ += line;
    open_ = quotes_.take(line, n);
    return !open_ && split(record_);
  }
  if (trimmed(line).empty()) return false;
  recordLine_ = n;
  quotes_.begin(delimiter_);
  open_ = quotes_.take(line, n);
  if (open_) {
    // Kept, since the lines that follow are appended to it.
    record_ = line;
    return false;
  }
  // A record of one line, the usual case, is split where it lies.
  return split(line);
}

std::string_view CsvTable::firstFields(std::string_view line, std::size_t count) {
  // Only a line without quotes can be cut short: it holds a whole record,
  // and its fields up to count are those of the whole line.
  if (!headerTaken_ || headerLine_ == 0 || open_ ||
      line.find('"') != std::string_view::npos) {
    return line;
  }
  // For "A,1,2,3" and count 2, end stops past the commas at 1 and 3, giving "A,1". A line with
  // fewer than count delimiters is returned whole.
  std::size_t end = 0;
  for (std::size_t i = 0; i < count; ++i) {
    end = line.find(delimiter_, end);
    if (end == std::string_view::npos) return line;
    ++end;
  }
  return line.substr(0, end - 1);
}

void CsvTable::finish() const {
  if (open_) {
    throw InputError(label(), quotes_.openLine(),
                     "a quoted field opened on this line is not closed before the end of "
                     "the file");
  }
}

bool CsvTable::split(std::string_view record) {
  count_ = splitFields(record, delimiter_, fields_, problem_);
  if (count_ == 0) throw InputError(label(), recordLine_, problem_);
  // Spreadsheets write rows of bare delimiters.
  for (std::size_t i = 0; i < count_; ++i) {
    if (!fields_[i].empty()) return true;
  }
  return false;
}

double CsvTable::number(std::size_t i) const {
  if (i < count_) {
    if (const auto value = finiteNumber(fields_[i])) return *value;
  }
  const std::string where = "column " + quotedExcerpt(header_[i]) + " (field " +
                            std::to_string(i + 1) + ")";
  if (i >= count_) {
    throw InputError(label(), recordLine_,
                     "expected a number in " + where + ", found only " +
                         plural(static_cast<long long>(count_), "field"));
  }
  throw InputError(label(), recordLine_,
                   "expected a number in " + where + ", found " +
                       (fields_[i].empty() ? std::string("an empty field")
                                           : quotedExcerpt(fields_[i])));
}

}  // namespace borehole
