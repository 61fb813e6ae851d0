/*
 * Reads well traces line by line: take skips blank lines and rules of '=', then sends a '#' line
 * to takeComment, the first other line of a well to takeColumns, and every later one to
 * takeStation. A "WELL NAME:" comment closes the open well through finishWell and starts the next.
 * Head and datum comments count only until the column line, which fixes each column's index and
 * requires the head. Each station is checked against the well's reach before it is kept.
 * finishWell checks the stations' order and hands the well to visit, so the caller must call
 * finish after the last line, or the last well is never handed on.
 */
#include "sites/wells/well_trace.h"

#include <cstddef>
#include <optional>
#include <string>

#include "core/input_error.h"
#include "core/text_file.h"
#include "sites/csv_fields.h"
#include "sites/wells/station_order.h"

namespace borehole {
namespace {


// The rest of text after prefix, when text begins with it in any case.
std::optional<std::string_view> after(std::string_view text, std::string_view prefix) {
  // Only text's lowercase ASCII letters are raised before the comparison, so the prefixes given
  // must be upper case; "well name: A" matches "WELL NAME:".
  if (text.size() < prefix.size()) return std::nullopt;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i];
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (upper != prefix[i]) return std::nullopt;
  }
  return text.substr(prefix.size());
}

// What a '#' line says, without its '#'.
std::string_view commentOf(std::string_view line) { return trimmed(trimmed(line).substr(1)); }

bool isRule(std::string_view line) {
  return !line.empty() && line.find_first_not_of('=') == std::string_view::npos;
}

// The value of "WELL DATUM (...):" after its words: the rest after the
// parenthesis and the colon, when the line is one.
std::optional<std::string_view> datumValue(std::string_view comment) {
  // For example, "WELL DATUM (KB, m): 25" leaves " 25", and "WELL DATUM: 25" does too. A '('
  // without ')', or no colon, gives nullopt, and the comment is then taken as a note.
  auto rest = after(comment, "WELL DATUM");
  if (!rest) return std::nullopt;
  std::string_view text = trimmed(*rest);
  if (!text.empty() && text.front() == '(') {
    const std::size_t close = text.find(')');
    if (close == std::string_view::npos) return std::nullopt;
    text = trimmed(text.substr(close + 1));
  }
  if (text.empty() || text.front() != ':') return std::nullopt;
  return text.substr(1);
}

}  // namespace

TraceReader::TraceReader(const std::string& label, std::function<void(const WellPath&)> visit)
    : label_(label), visit_(std::move(visit)) {}

void TraceReader::take(std::string_view text, int n) {
  const std::string_view line = trimmed(text);
  if (line.empty() || isRule(line)) return;
  if (line.front() == '#') {
    takeComment(commentOf(line), n);
  } else if (columns_.count == 0) {
    takeColumns(line, n);
  } else {
    takeStation(line, n);
  }
}

void TraceReader::finish() { finishWell(); }

void TraceReader::takeComment(std::string_view comment, int n) {
  if (auto name = after(comment, "WELL NAME:")) {
    // The previous well is checked and handed to visit before well_ is reset for the new one.
    finishWell();
    // The stations' room is kept for the next well.
    std::vector<Station> stations = std::move(well_.stations);
    stations.clear();
    well_ = WellPath();
    well_.stations = std::move(stations);
    well_.file = label_;
    well_.line = n;
    well_.name = std::string(trimmed(*name));
    if (well_.name.empty()) {
      throw InputError(label_, n, "expected a well name after 'WELL NAME:', found nothing");
    }
    open_ = true;
    // Resetting the head and the columns keeps a trace from inheriting the previous trace's head
    // or columns.
    headX_ = headY_ = std::nullopt;
    columns_ = Columns();
    return;
  }
  // The head and the datum are read above the columns; below them a '#'
  // line is a note.
  if (columns_.count > 0) return;
  if (auto value = after(comment, "WELL HEAD X-COORDINATE:")) {
    headX_ = headValue(*value, "WELL HEAD X-COORDINATE:", n);
  } else if (auto value = after(comment, "WELL HEAD Y-COORDINATE:")) {
    headY_ = headValue(*value, "WELL HEAD Y-COORDINATE:", n);
  } else if (auto value = after(comment, "WELL KB:")) {
    well_.datum = headValue(*value, "WELL KB:", n);
  } else if (auto value = datumValue(comment)) {
    well_.datum = headValue(*value, "WELL DATUM (...):", n);
  }
}

// A number, perhaps followed by its unit in parentheses: "25.00 (m)".
double TraceReader::headValue(std::string_view value, std::string_view key, int n) const {
  std::string_view number = trimmed(value);
  // For example, "25.00 (m)" has its '(' at 6 and ends in ')', leaving "25.00 ", which
  // finiteNumber trims. A unit without a closing ')' at the end stays and makes the value no
  // number.
  const std::size_t unit = number.find('(');
  if (unit != std::string_view::npos && number.back() == ')') number = number.substr(0, unit);
  if (const auto result = finiteNumber(number)) return *result;
  throw InputError(label_, n,
                   "expected a number after '" + std::string(key) + "', found " +
                       (trimmed(value).empty() ? std::string("nothing")
                                               : quotedExcerpt(trimmed(value))));
}

void TraceReader::takeColumns(std::string_view line, int n) {
  if (!open_) {
    throw InputError(label_, n,
                     "expected a '# WELL NAME:' line above the columns of a trace, found " +
                         quotedExcerpt(line));
  }
  if (!headX_ || !headY_) {
    throw InputError(label_, n,
                     "the trace of well " + well_.name +
                         " gives no well head: expected '# WELL HEAD X-COORDINATE:' and '# "
                         "WELL HEAD Y-COORDINATE:' lines above its columns");
  }
  Columns columns;
  const auto words = wordsOf(line);
  // A column name given twice keeps its first index, because a field is set only while it is still
  // kNone.
  for (std::size_t i = 0; i < words.size(); ++i) {
    columns.names.emplace_back(words[i]);
    for (auto [field, word] : {std::pair{&columns.md, "md"}, std::pair{&columns.x, "x"},
                               std::pair{&columns.y, "y"}, std::pair{&columns.z, "z"},
                               std::pair{&columns.tvd, "tvd"}}) {
      if (sameWord(words[i], word) && *field == kNone) *field = i;
    }
  }
  std::string missing;
  // Only the first missing column is named, in the order MD, X, Y, then Z or TVD.
  if (columns.md == kNone) missing = "MD";
  else if (columns.x == kNone) missing = "X";
  else if (columns.y == kNone) missing = "Y";
  else if (columns.z == kNone && columns.tvd == kNone) missing = "Z (elevation) or TVD";
  if (!missing.empty()) {
    throw InputError(label_, n,
                     "expected a column " + missing + " in the column line, found " +
                         quotedExcerpt(line));
  }
  // TVD is used only without Z, so the datum is needed only then; with both columns, Z is used.
  if (columns.z == kNone && !well_.datum) {
    throw InputError(label_, n,
                     "column TVD is measured from the datum, and the trace gives none: "
                     "expected a '# WELL KB:' or '# WELL DATUM (...):' line above its columns");
  }
  columns.count = words.size();
  columns_ = std::move(columns);
  well_.headX = *headX_;
  well_.headY = *headY_;
}

void TraceReader::takeStation(std::string_view line, int n) {
  const auto words = wordsOf(line);
  // Each station line needs one word for every column name, even for the columns that are not
  // read.
  if (words.size() != columns_.count) {
    throw InputError(label_, n,
                     "expected " + std::to_string(columns_.count) +
                         " values, one for each column, found " + std::to_string(words.size()));
  }
  auto value = [&](std::size_t i) {
    if (const auto number = finiteNumber(words[i])) return *number;
    throw InputError(label_, n,
                     "expected a number in column '" + columns_.names[i] + "' (value " +
                         std::to_string(i + 1) + "), found " + quotedExcerpt(words[i]));
  };
  Station station;
  station.md = value(columns_.md);
  station.x = value(columns_.x);
  station.y = value(columns_.y);
  // Z is the elevation; TVD lies below the datum.
  station.tvdss = columns_.z != kNone ? -value(columns_.z) : value(columns_.tvd) - *well_.datum;
  station.line = n;
  // The check comes before the push, so a refused station never joins the well.
  checkStationReach(well_, station);
  well_.stations.push_back(station);
}

void TraceReader::finishWell() {
  // finish and every WELL NAME line call this; with no open well it does nothing, and open_ is
  // cleared first, so a well is handed on at most once.
  if (!open_) return;
  open_ = false;
  // The error points at the well's WELL NAME line, since no column line exists to point at.
  if (columns_.count == 0) {
    throw InputError(label_, well_.line,
                     "the trace of well " + well_.name +
                         " has no line of column names (MD X Y Z or TVD) below its '#' lines");
  }
  checkStationOrder(well_);
  visit_(well_);
}

bool opensTrace(std::string_view line) {
  line = trimmed(line);
  // The optional from after counts as true whatever follows the prefix, even nothing; takeComment
  // refuses an empty name later.
  return !line.empty() && line.front() == '#' && after(commentOf(line), "WELL NAME:");
}

}  // namespace borehole
