/*
 * Parses map locations typed by hand. parseLocation reads one pair of numbers from a character
 * range. parseLocationList splits a text into lines, skips blank and '#' lines, and parses each
 * other line with parseLocation, throwing on the first line that fails.
 */
#include "model/locations.h"

#include <cmath>

#include "input/input_error.h"
#include "input/number.h"
#include "input/text_file.h"

namespace borehole {
namespace {

// Skips a carriage return too, so a line ending in CRLF reads as if it ended at the newline.
const char* skipBlanks(const char* p, const char* last) {
  while (p != last && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
  return p;
}

}  // namespace

std::optional<Location> parseLocation(const char* first, const char* last) {
  const auto x = parseDouble(first, last);
  if (x.status != NumberStatus::ok) return std::nullopt;
  const char* p = skipBlanks(x.ptr, last);
  // Without a comma, at least one blank must separate the numbers: in "3-4" the first number ends
  // at '-', nothing is skipped, and the text is refused.
  if (p != last && *p == ',') p = skipBlanks(p + 1, last);
  else if (p == x.ptr) return std::nullopt;  // the numbers need a separator
  const auto y = parseDouble(p, last);
  if (y.status != NumberStatus::ok) return std::nullopt;
  if (skipBlanks(y.ptr, last) != last) return std::nullopt;
  if (!std::isfinite(x.value) || !std::isfinite(y.value)) return std::nullopt;
  return Location{x.value, y.value};
}

std::vector<LocationLine> parseLocationList(const std::string& text,
                                            const std::string& label) {
  std::vector<LocationLine> list;
  const char* p = text.data();
  const char* const end = p + text.size();
  for (int line = 1; p < end; ++line) {
    const char* lineEnd = p;
    while (lineEnd != end && *lineEnd != '\n') ++lineEnd;
    const char* content = skipBlanks(p, lineEnd);
    if (content != lineEnd && *content != '#') {
      const auto at = parseLocation(content, lineEnd);
      if (!at) {
        throw InputError(label, line,
                         "expected a location as 'X,Y' or 'X Y', found '" +
                             excerpt(content, lineEnd) + "'");
      }
      list.push_back({*at, line});
    }
    // Steps over the newline; after a last line without one, p passes end and the loop stops.
    p = lineEnd + 1;
  }
  return list;
}

}  // namespace borehole
