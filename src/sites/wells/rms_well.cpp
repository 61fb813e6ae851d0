#include "sites/wells/rms_well.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "core/input_error.h"
#include "core/text_file.h"
#include "core/text_format.h"
#include "sites/csv_fields.h"
#include "sites/wells/station_order.h"

namespace borehole {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr double kUndefined = -999;

bool isMdLog(std::string_view name) {
  for (const char* word : {"md", "mdepth", "m_mdepth", "q_mdepth"}) {
    if (sameWord(name, word)) return true;
  }
  return false;
}

// Line 3: the name (which may hold blanks), then X, Y and the datum's
// elevation.
void readHead(const WellText& text, WellPath& well) {
  const std::string_view line = trimmed(text.line(3));
  const auto words = wordsOf(line);
  std::optional<double> numbers[3];
  if (words.size() >= 4) {
    for (std::size_t i = 0; i < 3; ++i) numbers[i] = finiteNumber(words[words.size() - 3 + i]);
  }
  if (!numbers[0] || !numbers[1] || !numbers[2]) {
    throw InputError(text.label, 3,
                     "expected the well head as 'NAME X Y RKB', found " +
                         (line.empty() ? std::string("an empty line") : quotedExcerpt(line)));
  }
  const std::string_view third = words[words.size() - 3];
  well.name = std::string(trimmed(line.substr(0, static_cast<std::size_t>(third.data() - line.data()))));
  well.line = 3;
  well.headX = *numbers[0];
  well.headY = *numbers[1];
  well.datum = *numbers[2];
}

// Line 4 and the log lines below it: the index of the MD log, kNone when
// none. Sets logs to their number.
std::size_t readLogs(const WellText& text, std::size_t& logs) {
  const std::string_view line = trimmed(text.line(4));
  const auto count = finiteNumber(line);
  if (!count || *count < 0 || *count != std::floor(*count)) {
    throw InputError(text.label, 4,
                     "expected the number of logs, a whole number, found " +
                         (line.empty() ? std::string("an empty line") : quotedExcerpt(line)));
  }
  const int lines = text.count() - 4;
  if (*count > lines) {
    throw InputError(text.label, text.count(),
                     "the file ends after " + plural(lines, "log line") + " of the " +
                         messageNumber(*count) + " that line 4 announces");
  }
  logs = static_cast<std::size_t>(*count);
  std::size_t md = kNone;
  for (std::size_t i = 0; i < logs; ++i) {
    const int n = 5 + static_cast<int>(i);
    const auto words = wordsOf(text.line(n));
    if (words.empty()) {
      throw InputError(text.label, n,
                       "expected the name of log " + std::to_string(i + 1) + " of " +
                           std::to_string(logs) + ", found an empty line");
    }
    if (md == kNone && isMdLog(words.front())) md = i;
  }
  return md;
}

// "X Y Z" and "and 4 logs", as a station line's message names what it holds.
std::string expectedNumbers(std::size_t logs) {
  std::string text = std::to_string(3 + logs) + " numbers (X Y Z";
  if (logs > 0) text += " and " + plural(static_cast<long long>(logs), "log");
  return text + ")";
}

Station readStation(const WellText& text, int n, std::size_t logs, std::size_t md,
                    std::vector<double>& numbers) {
  const auto words = wordsOf(text.line(n));
  if (words.size() != 3 + logs) {
    throw InputError(text.label, n,
                     "expected " + expectedNumbers(logs) + ", found " +
                         std::to_string(words.size()));
  }
  numbers.resize(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto value = finiteNumber(words[i]);
    if (!value) {
      throw InputError(text.label, n,
                       "expected " + expectedNumbers(logs) + ", found " +
                           quotedExcerpt(words[i]) + " as number " + std::to_string(i + 1));
    }
    numbers[i] = *value;
  }
  Station station;
  station.x = numbers[0];
  station.y = numbers[1];
  station.tvdss = numbers[2];
  station.line = n;
  if (md != kNone) {
    station.md = numbers[3 + md];
    if (station.md == kUndefined) {
      throw InputError(text.label, n,
                       "the MD log (log " + std::to_string(md + 1) +
                           ") is undefined (-999) at this station");
    }
  }
  return station;
}

}  // namespace

bool opensRmsWell(std::string_view line) { return finiteNumber(line).has_value(); }

WellPath readRmsWell(const WellText& text) {
  if (text.count() < 4) {
    throw InputError(text.label, text.count(),
                     "the file ends on line " + std::to_string(text.count()) +
                         ", expected the type, the well head and the number of logs on lines "
                         "2 to 4");
  }
  WellPath well;
  well.file = text.label;
  readHead(text, well);
  std::size_t logs = 0;
  const std::size_t md = readLogs(text, logs);
  std::vector<double> numbers;
  for (int n = 5 + static_cast<int>(logs); n <= text.count(); ++n) {
    if (trimmed(text.line(n)).empty()) continue;
    Station station = readStation(text, n, logs, md, numbers);
    if (md == kNone && !well.stations.empty()) {
      const Station& above = well.stations.back();
      station.md = above.md + std::hypot(station.x - above.x, station.y - above.y,
                                         station.tvdss - above.tvdss);
    }
    well.stations.push_back(station);
  }
  checkStationOrder(well);
  return well;
}

}  // namespace borehole
