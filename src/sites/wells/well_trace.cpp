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

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The rest of text after prefix, when text begins with it in any case.
std::optional<std::string_view> after(std::string_view text, std::string_view prefix) {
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

class TraceReader {
public:
  explicit TraceReader(const WellText& text) : text_(text) {}

  std::vector<WellPath> read();

private:
  struct Columns {
    std::size_t count = 0;  // 0 until the column line
    std::size_t md = kNone, x = kNone, y = kNone, z = kNone, tvd = kNone;
    std::vector<std::string> names;
  };

  void takeComment(std::string_view comment, int n);
  double headValue(std::string_view value, std::string_view key, int n) const;
  void takeColumns(std::string_view line, int n);
  void takeStation(std::string_view line, int n);
  void finishWell();

  const WellText& text_;
  std::vector<WellPath> wells_;
  WellPath well_;
  bool open_ = false;  // a well's WELL NAME line has come
  std::optional<double> headX_, headY_;
  Columns columns_;
};

std::vector<WellPath> TraceReader::read() {
  for (int n = 1; n <= text_.count(); ++n) {
    const std::string_view line = trimmed(text_.line(n));
    if (line.empty() || isRule(line)) continue;
    if (line.front() == '#') {
      takeComment(commentOf(line), n);
    } else if (columns_.count == 0) {
      takeColumns(line, n);
    } else {
      takeStation(line, n);
    }
  }
  finishWell();
  return std::move(wells_);
}

void TraceReader::takeComment(std::string_view comment, int n) {
  if (auto name = after(comment, "WELL NAME:")) {
    finishWell();
    well_ = WellPath();
    well_.file = text_.label;
    well_.line = n;
    well_.name = std::string(trimmed(*name));
    if (well_.name.empty()) {
      throw InputError(text_.label, n, "expected a well name after 'WELL NAME:', found nothing");
    }
    open_ = true;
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
  const std::size_t unit = number.find('(');
  if (unit != std::string_view::npos && number.back() == ')') number = number.substr(0, unit);
  if (const auto result = finiteNumber(number)) return *result;
  throw InputError(text_.label, n,
                   "expected a number after '" + std::string(key) + "', found " +
                       (trimmed(value).empty() ? std::string("nothing")
                                               : quotedExcerpt(trimmed(value))));
}

void TraceReader::takeColumns(std::string_view line, int n) {
  if (!open_) {
    throw InputError(text_.label, n,
                     "expected a '# WELL NAME:' line above the columns of a trace, found " +
                         quotedExcerpt(line));
  }
  if (!headX_ || !headY_) {
    throw InputError(text_.label, n,
                     "the trace of well " + well_.name +
                         " gives no well head: expected '# WELL HEAD X-COORDINATE:' and '# "
                         "WELL HEAD Y-COORDINATE:' lines above its columns");
  }
  Columns columns;
  const auto words = wordsOf(line);
  for (std::size_t i = 0; i < words.size(); ++i) {
    columns.names.emplace_back(words[i]);
    for (auto [field, word] : {std::pair{&columns.md, "md"}, std::pair{&columns.x, "x"},
                               std::pair{&columns.y, "y"}, std::pair{&columns.z, "z"},
                               std::pair{&columns.tvd, "tvd"}}) {
      if (sameWord(words[i], word) && *field == kNone) *field = i;
    }
  }
  std::string missing;
  if (columns.md == kNone) missing = "MD";
  else if (columns.x == kNone) missing = "X";
  else if (columns.y == kNone) missing = "Y";
  else if (columns.z == kNone && columns.tvd == kNone) missing = "Z (elevation) or TVD";
  if (!missing.empty()) {
    throw InputError(text_.label, n,
                     "expected a column " + missing + " in the column line, found " +
                         quotedExcerpt(line));
  }
  if (columns.z == kNone && !well_.datum) {
    throw InputError(text_.label, n,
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
  if (words.size() != columns_.count) {
    throw InputError(text_.label, n,
                     "expected " + std::to_string(columns_.count) +
                         " values, one for each column, found " + std::to_string(words.size()));
  }
  auto value = [&](std::size_t i) {
    if (const auto number = finiteNumber(words[i])) return *number;
    throw InputError(text_.label, n,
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
  well_.stations.push_back(station);
}

void TraceReader::finishWell() {
  if (!open_) return;
  open_ = false;
  if (columns_.count == 0) {
    throw InputError(text_.label, well_.line,
                     "the trace of well " + well_.name +
                         " has no line of column names (MD X Y Z or TVD) below its '#' lines");
  }
  checkStationOrder(well_);
  wells_.push_back(std::move(well_));
}

}  // namespace

bool isWellTrace(const WellText& text) {
  for (int n = 1; n <= text.count(); ++n) {
    const std::string_view line = trimmed(text.line(n));
    if (line.empty()) continue;
    if (line.front() != '#') return false;
    if (after(commentOf(line), "WELL NAME:")) return true;
  }
  return false;
}

std::vector<WellPath> readWellTraces(const WellText& text) { return TraceReader(text).read(); }

}  // namespace borehole
