/*
 * Picks and reorders fields of the log's CSV rows. chooseFields turns a comma-separated list of
 * names into indices into a name list. FieldChoice keeps those indices with each chosen column's
 * width and name, writes the heading, and then splits each row on commas outside quotes and writes
 * the chosen fields, either as CSV or as padded table columns. For a table, tableCell rewrites
 * measure fields as label numbers unless decimals were given. appendCell and endRow let a caller
 * that builds a row field by field produce the same text as append.
 */
#include "render/log/csv_columns.h"

#include <algorithm>
#include <cstdlib>

#include "core/text_file.h"
#include "core/text_format.h"
#include "render/log/record_text.h"

namespace borehole {
namespace {


// Strips spaces and tabs from both ends of [from, to): with text " md ,x", from 0 and to 4 give
// "md". An all-blank range gives an empty string.
std::string trimmedText(const std::string& text, std::size_t from, std::size_t to) {
  while (from < to && (text[from] == ' ' || text[from] == '\t')) ++from;
  while (to > from && (text[to - 1] == ' ' || text[to - 1] == '\t')) --to;
  return text.substr(from, to - from);
}

}  // namespace

// An exact, case-sensitive match, so "X" or "MD" is not a measure.
bool isMeasure(const std::string& name) {
  for (const char* measure : {"x", "y", "value", "thickness", "low", "high", "thickness_low",
                              "thickness_high", "depth", "distance", "md", "z", "tvd", "tvdss",
                              "md_from", "md_to"}) {
    if (name == measure) return true;
  }
  return false;
}

std::string tableCell(std::string_view field, const std::string& name,
                      const std::optional<int>& decimals) {
  // Empty fields, non-measures and runs with fixed decimals pass through unchanged.
  if (field.empty() || !isMeasure(name) || decimals) return std::string(field);
  // The field is the shortest text of its double: read back, it is that
  // double.
  const std::string text(field);
  // The copy gives strtod the null-terminated text that a string_view need not have.
  return formatLabelNumber(std::strtod(text.c_str(), nullptr));
}

std::vector<std::string> locationFields(bool section) {
  std::vector<std::string> names = {"x",     "y",         "column", "row",    "node",
                                    "slice", "name",      "value",  "thickness",
                                    "status", "low",      "high",   "thickness_low",
                                    "thickness_high", "id", "depth"};
  // distance goes last, so every other field keeps the same index with or without a section.
  if (section) names.push_back("distance");
  return names;
}

std::vector<std::string> wellFields() {
  return {"well", "slice", "name", "md",     "x",   "y",
          "z",    "direction", "status", "tvd", "md_from", "md_to"};
}

std::optional<std::vector<std::size_t>> chooseFields(const std::string& list,
                                                     const std::vector<std::string>& names,
                                                     std::string& error) {
  std::vector<std::size_t> chosen;
  std::size_t from = 0;
  for (;;) {
    // find returns npos once no comma is left, and clamping it to the size makes the last name end
    // at the list's end.
    const std::size_t comma = std::min(list.find(',', from), list.size());
    const std::string name = trimmedText(list, from, comma);
    // An empty piece is skipped only at the very end: "x,y," chooses x and y, while "x,,y" reaches
    // the error for an empty name. An empty list chooses nothing and fails below.
    if (!name.empty() || comma < list.size()) {
      const auto at = std::find(names.begin(), names.end(), name);
      if (at == names.end()) {
        std::string all;
        // Joins every name with ", " for the message.
        for (const std::string& n : names) all += (all.empty() ? "" : ", ") + n;
        error = (name.empty() ? std::string("an empty column name")
                              : "unknown column " + quotedExcerpt(name)) +
                ": the columns are " + all;
        return std::nullopt;
      }
      // Duplicates are kept, so "x,x" prints x twice.
      chosen.push_back(static_cast<std::size_t>(at - names.begin()));
    }
    if (comma >= list.size()) break;
    from = comma + 1;
  }
  if (chosen.empty()) {
    error = "expected column names separated by commas, found nothing";
    return std::nullopt;
  }
  return chosen;
}

FieldChoice::FieldChoice(std::vector<std::size_t> chosen, const std::vector<std::string>& names,
                         bool table, const std::optional<int>& decimals)
    : chosen_(std::move(chosen)), table_(table), decimals_(decimals) {
  for (const std::size_t i : chosen_) {
    // Names longer than kTableWidth widen their column: "thickness_high" makes it 14 wide.
    widths_.push_back(std::max(kTableWidth, names[i].size()));
    // Kept per chosen position so that appendCell can find a field's name from c alone.
    names_.push_back(names[i]);
  }
}

std::string FieldChoice::heading(const std::vector<std::string>& names) const {
  std::string line;
  for (std::size_t c = 0; c < chosen_.size(); ++c) {
    const std::string& name = names[chosen_[c]];
    // Table columns are separated by two spaces and CSV fields by a comma, in the same way as the
    // rows.
    if (c > 0) line += table_ ? "  " : ",";
    line += table_ ? pad(name, widths_[c], true) : name;
  }
  return line + '\n';
}

void FieldChoice::append(std::string_view row, std::string& out) const {
  // The fields between commas outside quotes: a quoted name may hold one.
  thread_local std::vector<std::string_view> fields;
  fields.clear();
  bool quoted = false;
  std::size_t from = 0;
  for (std::size_t i = 0; i < row.size(); ++i) {
    // A doubled quote inside a quoted field toggles twice and leaves the state unchanged.
    if (row[i] == '"') quoted = !quoted;
    if (row[i] == ',' && !quoted) {
      fields.push_back(row.substr(from, i - from));
      from = i + 1;
    }
  }
  // The text after the last comma is the last field, so an empty row gives one empty field.
  fields.push_back(row.substr(from));
  const std::size_t start = out.size();
  for (std::size_t c = 0; c < chosen_.size(); ++c) {
    // A chosen index past the row's last field writes an empty cell.
    appendCell(c, chosen_[c] < fields.size() ? fields[chosen_[c]] : std::string_view(), out);
  }
  endRow(out, start);
}

void FieldChoice::appendCell(std::size_t c, std::string_view field, std::string& out) const {
  if (c > 0) out += table_ ? "  " : ",";
  if (table_) {
    out += pad(tableCell(field, names_[c], decimals_), widths_[c], true);
  } else {
    out += field;
  }
}

void FieldChoice::endRow(std::string& out, std::size_t start) const {
  while (table_ && out.size() > start && out.back() == ' ') out.pop_back();
  out += '\n';
}

}  // namespace borehole
