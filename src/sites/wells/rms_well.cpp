#include "sites/wells/rms_well.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/input_error.h"
#include "core/text_file.h"
#include "core/text_format.h"
#include "sites/csv_fields.h"
#include "sites/wells/station_order.h"
#include "sites/wells/well_text.h"

namespace borehole {
namespace {

// A log value of exactly -999 marks it undefined.
constexpr double kUndefined = -999;

bool isMdLog(std::string_view name) {
  for (const char* word : {"md", "mdepth", "m_mdepth", "q_mdepth"}) {
    if (sameWord(name, word)) return true;
  }
  return false;
}

std::string found(std::string_view line) {
  return line.empty() ? std::string("an empty line") : quotedExcerpt(line);
}

// "X Y Z" and "and 4 logs", as a station line's message names what it holds.
std::string expectedNumbers(std::size_t logs) {
  // With no logs the text is just "3 numbers (X Y Z)".
  std::string text = std::to_string(3 + logs) + " numbers (X Y Z";
  if (logs > 0) text += " and " + plural(static_cast<long long>(logs), "log");
  return text + ")";
}

// Whether every word of a line is a number: a station, where a log's name
// was expected.
bool allNumbers(const std::vector<std::string_view>& words) {
  for (std::string_view word : words) {
    if (!finiteNumber(word)) return false;
  }
  // An empty line is not a station.
  return !words.empty();
}

}  // namespace

bool opensRmsWell(std::string_view line) { return finiteNumber(line).has_value(); }

RmsReader::RmsReader(const std::string& label, std::function<void(const WellPath&)> visit)
    : visit_(std::move(visit)) {
  well_.file = label;
}

void RmsReader::take(std::string_view line, int n) {
  last_ = n;
  // Lines 1 and 2, the version and the type, are not used.
  if (n <= 2) return;
  if (n == 3) return takeHead(trimmed(line));
  if (n == 4) return takeLogCount(trimmed(line));
  if (named_ < logs_) return takeLogName(line, n);
  // Blank lines among the stations are passed over.
  if (trimmed(line).empty()) return;
  takeStation(line, n);
}

// Line 3: the name (which may hold blanks), then X, Y and the datum's
// elevation.
void RmsReader::takeHead(std::string_view line) {
  // The last three words are X, Y and the datum, and the name is all of the line before the first
  // of them: "Well A 1000 2000 25" gives the name "Well A". Requiring four words or more leaves at
  // least one word for the name.
  const auto words = wordsOf(line);
  std::optional<double> numbers[3];
  if (words.size() >= 4) {
    for (std::size_t i = 0; i < 3; ++i) numbers[i] = finiteNumber(words[words.size() - 3 + i]);
  }
  if (!numbers[0] || !numbers[1] || !numbers[2]) {
    throw InputError(well_.file, 3,
                     "expected the well head as 'NAME X Y RKB', found " + found(line));
  }
  const std::string_view third = words[words.size() - 3];
  // The words are views into line, so the offset of the first number in it marks where the name
  // ends.
  well_.name = std::string(
      trimmed(line.substr(0, static_cast<std::size_t>(third.data() - line.data()))));
  well_.line = 3;
  well_.headX = *numbers[0];
  well_.headY = *numbers[1];
  well_.datum = *numbers[2];
}

void RmsReader::takeLogCount(std::string_view line) {
  const auto count = finiteNumber(line);
  // Far more logs than any file names: a count that no file of the most a
  // well file may hold could list.
  if (!count || *count < 0 || *count != std::floor(*count) || *count > 1e7) {
    throw InputError(well_.file, 4,
                     "expected the number of logs, a whole number, found " + found(line));
  }
  logs_ = static_cast<std::size_t>(*count);
}

void RmsReader::takeLogName(std::string_view line, int n) {
  const auto words = wordsOf(line);
  const std::string which = "log " + std::to_string(named_ + 1) + " of " +
                            std::to_string(logs_) + " that line 4 announces";
  if (words.empty()) {
    throw InputError(well_.file, n, "expected the name of " + which + ", found an empty line");
  }
  if (allNumbers(words)) {
    throw InputError(well_.file, n,
                     "expected the name of " + which + ", found " + quotedExcerpt(trimmed(line)) +
                         ", a station: the file names " + plural(static_cast<long long>(named_), "log"));
  }
  // Only the first MD-named log counts. md_ is its index among the logs, so its value sits at
  // numbers_[3 + md_].
  if (md_ == kNone && isMdLog(words.front())) md_ = named_;
  ++named_;
}

void RmsReader::takeStation(std::string_view line, int n) {
  const auto words = wordsOf(line);
  // Exactly 3 + logs_ words: X, Y and depth, then one value per named log.
  if (words.size() != 3 + logs_) {
    throw InputError(well_.file, n,
                     "expected " + expectedNumbers(logs_) + ", found " +
                         std::to_string(words.size()));
  }
  numbers_.resize(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto value = finiteNumber(words[i]);
    if (!value) {
      throw InputError(well_.file, n,
                       "expected " + expectedNumbers(logs_) + ", found " +
                           quotedExcerpt(words[i]) + " as number " + std::to_string(i + 1));
    }
    numbers_[i] = *value;
  }
  Station station;
  station.x = numbers_[0];
  station.y = numbers_[1];
  station.tvdss = numbers_[2];
  station.line = n;
  // Position bounds are checked here, as each station is read; MD is bounded later by
  // checkStationOrder in finish().
  checkStationReach(well_, station);
  if (md_ != kNone) {
    station.md = numbers_[3 + md_];
    if (station.md == kUndefined) {
      throw InputError(well_.file, n,
                       "the MD log (log " + std::to_string(md_ + 1) +
                           ") is undefined (-999) at this station");
    }
  } else if (!well_.stations.empty()) {
    const Station& above = well_.stations.back();
    const double step =
        std::hypot(station.x - above.x, station.y - above.y, station.tvdss - above.tvdss);
    // A zero step would give an MD equal to the one above, which checkStationOrder refuses; this
    // message says why.
    if (step == 0) {
      throw InputError(well_.file, n,
                       "the station repeats the one of line " + std::to_string(above.line) +
                           ": the file has no MD log, so MD is the length along the path, which "
                           "must grow from station to station");
    }
    station.md = above.md + step;
  }
  well_.stations.push_back(station);
}

void RmsReader::finish() {
  // Covers an empty file too, where last_ is still 0.
  if (last_ < 4) {
    throw InputError(well_.file, last_,
                     "the file ends on line " + std::to_string(last_) +
                         ", expected the type, the well head and the number of logs on lines "
                         "2 to 4");
  }
  if (named_ < logs_) {
    throw InputError(well_.file, last_,
                     "the file ends after " + plural(static_cast<long long>(named_), "log line") +
                         " of the " + std::to_string(logs_) + " that line 4 announces");
  }
  // visit_ sees the well only once it has passed every check.
  checkStationOrder(well_);
  visit_(well_);
}

}  // namespace borehole
