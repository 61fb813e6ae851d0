// Numbers and counts as messages write them, for every unit that words a
// message.
#pragma once

#include <cstdio>
#include <string>

namespace borehole {

// A coordinate or value as messages write it: up to ten significant digits.
inline std::string messageNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

// n and word, with an "s" unless n is 1: "1 slice", "2 slices". For words
// that take "s".
inline std::string plural(long long n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace borehole
