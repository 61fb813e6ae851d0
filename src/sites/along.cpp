/*
 * Parses colon-joined points into locations, one parseSite call per piece. It stops after the last
 * piece, which has no colon after it.
 */
#include "sites/along.h"

#include <string_view>

#include "core/input_error.h"
#include "core/text_file.h"
#include "sites/locations.h"

namespace borehole {

std::vector<Location> parseAlong(const std::string& text) {
  std::vector<Location> points;
  std::size_t start = 0;
  for (int index = 1;; ++index) {
    const std::size_t colon = text.find(':', start);
    const std::size_t end = colon == std::string::npos ? text.size() : colon;
    const char* first = text.data() + start;
    const char* last = text.data() + end;
    const auto point = parseSite(std::string_view(first, static_cast<std::size_t>(last - first)));
    // A piece that parseSite accepts with a name is refused too, because a line point must be bare
    // X,Y; index counts from 1 for the message.
    if (!point || !point->name.empty()) {
      const std::string found = first == last ? "nothing" : quotedExcerpt(first, last);
      throw InputError("", 0, "expected point " + std::to_string(index) + " as X,Y, found " + found);
    }
    points.push_back({point->x, point->y});
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  // e.g. "3,4" yields one point and is refused here, while "3,4:" fails earlier on its empty
  // second point.
  if (points.size() < 2) {
    throw InputError("", 0,
                     "expected at least two points as X1,Y1:X2,Y2, found " +
                         std::to_string(points.size()));
  }
  return points;
}

}  // namespace borehole
