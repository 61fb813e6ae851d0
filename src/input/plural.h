// Counts in messages, in words: "1 slice", "2 slices".
#pragma once

#include <string>

namespace borehole {

// n and word, with an "s" unless n is 1. For words that take "s".
inline std::string plural(long long n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace borehole
