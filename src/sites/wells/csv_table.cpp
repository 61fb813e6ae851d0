#include "sites/wells/csv_table.h"

#include "core/input_error.h"
#include "core/text_file.h"
#include "core/text_format.h"

namespace borehole {

CsvTable::CsvTable(const WellText& text) : text_(text) {
  for (int n = 1; n <= text.count(); ++n) {
    const std::string_view line = trimmed(text.line(n));
    if (line.empty() || line.front() == '#') continue;
    delimiter_ = line.find('\t') != std::string_view::npos ? '\t' : ',';
    const std::size_t count = splitFields(text.line(n), delimiter_, header_, problem_);
    header_.resize(count);
    if (count > 0) {
      headerLine_ = n;
      next_ = n + 1;
    }
    return;
  }
}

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

bool CsvTable::next() {
  while (next_ > 0 && next_ <= text_.count()) {
    const int n = next_++;
    const std::string& line = text_.line(n);
    if (trimmed(line).empty()) continue;
    recordLine_ = n;
    record_ = line;
    quotes_.begin(delimiter_);
    bool open = quotes_.take(line, n);
    while (open && next_ <= text_.count()) {
      const int more = next_++;
      record_ += '\n';
      record_ += text_.line(more);
      open = quotes_.take(text_.line(more), more);
    }
    if (open) {
      throw InputError(label(), quotes_.openLine(),
                       "a quoted field opened on this line is not closed before the end of "
                       "the file");
    }
    count_ = splitFields(record_, delimiter_, fields_, problem_);
    if (count_ == 0) throw InputError(label(), recordLine_, problem_);
    bool empty = true;
    for (std::size_t i = 0; i < count_ && empty; ++i) empty = fields_[i].empty();
    // Spreadsheets write rows of bare delimiters.
    if (!empty) return true;
  }
  return false;
}

double CsvTable::number(std::size_t i) const {
  const std::string where = "column " + quotedExcerpt(header_[i]) + " (field " +
                            std::to_string(i + 1) + ")";
  if (i >= count_) {
    throw InputError(label(), recordLine_,
                     "expected a number in " + where + ", found only " +
                         plural(static_cast<long long>(count_), "field"));
  }
  if (const auto value = finiteNumber(fields_[i])) return *value;
  throw InputError(label(), recordLine_,
                   "expected a number in " + where + ", found " +
                       (fields_[i].empty() ? std::string("an empty field")
                                           : quotedExcerpt(fields_[i])));
}

}  // namespace borehole
