#include "sites/csv_fields.h"

#include <algorithm>
#include <cstring>

#include "core/text_file.h"

namespace borehole {
namespace {

bool isBlank(char c, char delimiter) {
  return c == ' ' || (c == '\t' && delimiter != '\t');
}

// Past the quoted field that opens at text[i] == '"': the index after its
// closing quote, or npos when it is not closed. Appends its content to out.
std::size_t skipQuoted(std::string_view text, std::size_t i, std::string& out) {
  for (++i; i < text.size(); ++i) {
    if (text[i] != '"') {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '"') {
      out += '"';
      ++i;
      continue;
    }
    return i + 1;
  }
  return std::string_view::npos;
}

}  // namespace

void QuoteScan::begin(char delimiter) {
  delimiter_ = delimiter;
  state_ = State::fieldStart;
  openLine_ = 0;
}

// The states follow splitFields: blanks open a field, a '"' there opens a
// quoted one, and past its closing quote, as in an unquoted field, only the
// delimiter counts. Lines join with a line break, so a '"' that ends a line
// inside quotes closes the field: it is never the first of a "" pair.
bool QuoteScan::take(std::string_view text, int line) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (state_) {
      case State::fieldStart:
        if (c == '"') {
          state_ = State::quoted;
          openLine_ = line;
        } else if (c != delimiter_ && !isBlank(c, delimiter_)) {
          state_ = State::unquoted;
        }
        break;
      case State::unquoted:
        if (c == delimiter_) state_ = State::fieldStart;
        break;
      case State::quoted:
        if (c != '"') break;
        if (i + 1 < text.size() && text[i + 1] == '"') {
          ++i;
        } else {
          state_ = State::unquoted;
        }
        break;
    }
  }
  return state_ == State::quoted;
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
      i = skipQuoted(record, i, field);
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

bool sameWord(std::string_view field, const char* word) {
  const std::size_t n = std::strlen(word);
  if (field.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = field[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != word[i]) return false;
  }
  return true;
}

}  // namespace borehole
