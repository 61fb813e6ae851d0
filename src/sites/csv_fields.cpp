#include "sites/csv_fields.h"

#include <algorithm>

#include "core/text_file.h"

namespace borehole {
namespace {

bool isBlank(char c, char delimiter) {
  return c == ' ' || (c == '\t' && delimiter != '\t');
}

// Past the quoted field that opens at text[i] == '"': the index after its
// closing quote, or npos when it is not closed. Appends its content to out
// when out is given.
std::size_t skipQuoted(std::string_view text, std::size_t i, std::string* out) {
  for (++i; i < text.size(); ++i) {
    if (text[i] != '"') {
      if (out) *out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '"') {
      if (out) *out += '"';
      ++i;
      continue;
    }
    return i + 1;
  }
  return std::string_view::npos;
}

}  // namespace

bool endsInsideQuotes(std::string_view record, char delimiter) {
  std::size_t i = 0;
  while (i <= record.size()) {
    while (i < record.size() && isBlank(record[i], delimiter)) ++i;
    if (i < record.size() && record[i] == '"') {
      i = skipQuoted(record, i, nullptr);
      if (i == std::string_view::npos) return true;
    }
    const std::size_t next = record.find(delimiter, i);
    if (next == std::string_view::npos) return false;
    i = next + 1;
  }
  return false;
}

std::size_t splitFields(std::string_view record, char delimiter,
                        std::vector<std::string>& fields, std::string& problem) {
  std::size_t count = 0;
  std::size_t i = 0;
  for (;;) {
    if (fields.size() == count) fields.emplace_back();
    std::string& field = fields[count++];
    field.clear();
    while (i < record.size() && isBlank(record[i], delimiter)) ++i;
    if (i < record.size() && record[i] == '"') {
      i = skipQuoted(record, i, &field);
      if (i == std::string_view::npos) {
        problem = "a quoted field is not closed before the end of the text";
        return 0;
      }
      while (i < record.size() && isBlank(record[i], delimiter)) ++i;
      if (i < record.size() && record[i] != delimiter) {
        problem = "expected a delimiter after the closing quote, found " +
                  quotedExcerpt(record.substr(i));
        return 0;
      }
    } else {
      const std::size_t end = std::min(record.find(delimiter, i), record.size());
      std::size_t last = end;
      while (last > i && isBlank(record[last - 1], delimiter)) --last;
      field.assign(record, i, last - i);
      i = end;
    }
    if (i >= record.size()) return count;
    ++i;  // past the delimiter
  }
}

}  // namespace borehole
