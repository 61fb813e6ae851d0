// Numbers as messages write them, for every unit that words a message.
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

}  // namespace borehole
