/*
 * Turns doubles and counts into text for the program's outputs, with no state kept between calls.
 * Shortest and fixed-decimal forms come from std::to_chars, message, label, tick and byte forms
 * from snprintf, and JSON numbers from nlohmann's dump. The overloads taking an optional decimals
 * send a given count to appendDecimals and otherwise use the output's own form. pixelNumber and
 * roundedText trim the trailing zeros that fixed and decimalsText leave, and drop a "-0".
 */
#include "core/text_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace borehole {

void appendInteger(std::string& line, long long value) {
  // 24 characters hold any long long: at most 19 digits and a sign.
  char text[24];
  const auto result = std::to_chars(text, text + sizeof text, value);
  line.append(text, static_cast<std::size_t>(result.ptr - text));
}
namespace {

// value by printf's %f with the decimals given.
std::string fixed(double value, int decimals) {
  char text[512];  // the largest double takes 312 characters
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

std::string messageNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

std::string formatLabelNumber(double value) {
  char text[512];  // the largest double takes 312 characters
  std::snprintf(text, sizeof text, "%4.2f", value);
  return text;
}

void appendShortest(std::string& line, double value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  line.append(text, static_cast<std::size_t>(result.ptr - text));
}

std::string shortest(double value) {
  std::string text;
  appendShortest(text, value);
  return text;
}

std::string jsonNumber(double value) { return nlohmann::json(value).dump(); }

void appendDecimals(std::string& line, double value, int decimals) {
  if (!std::isfinite(value)) {
    appendShortest(line, value);
    return;
  }
  // The largest double takes 309 digits before the point, 17 after it.
  char text[352];
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  const char* first = text;
  // A negative value that rounds to zero is written as zero.
  if (*first == '-' && std::all_of(first + 1, static_cast<const char*>(result.ptr),
                                   [](char c) { return c == '0' || c == '.'; })) {
    // -0.004 at 2 decimals comes from to_chars as "-0.00"; only the sign is skipped, so "0.00" is
    // appended.
    ++first;
  }
  line.append(first, static_cast<std::size_t>(result.ptr - first));
}

std::string decimalsText(double value, int decimals) {
  std::string text;
  appendDecimals(text, value, decimals);
  return text;
}

void appendShortest(std::string& line, double value, const std::optional<int>& decimals) {
  if (decimals) {
    appendDecimals(line, value, *decimals);
  } else {
    appendShortest(line, value);
  }
}

std::string shortest(double value, const std::optional<int>& decimals) {
  return decimals ? decimalsText(value, *decimals) : shortest(value);
}

std::string formatLabelNumber(double value, const std::optional<int>& decimals) {
  return decimals ? decimalsText(value, *decimals) : formatLabelNumber(value);
}

std::string jsonNumber(double value, const std::optional<int>& decimals) {
  // A value that is not finite goes to the dump even when decimals are given, so it stays null.
  return decimals && std::isfinite(value) ? decimalsText(value, *decimals) : jsonNumber(value);
}

std::string pixelNumber(double value) {
  std::string s = fixed(value, 2);
  // Only a text with a point is trimmed, so "100" keeps its zeros; -0.001 becomes "-0.00", then
  // "-0", which the return turns into "0".
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s == "-0" ? "0" : s;
}

std::string tickText(double value, double step) {
  // Step 0.05 gives floor(-1.301) = -2, so 2 decimals; step 200 gives 0. The 1e-9 keeps a log10 a
  // hair below a whole number from costing one more decimal.
  const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
  if (std::fabs(value) < step * 1e-6) value = 0;  // no "-0"
  return fixed(value, decimals);
}

std::string roundedText(double value, int decimals) {
  // Counts outside 0 to 17 are clamped, so -3 writes whole numbers: 1500.04 at 1 is "1500.0",
  // trimmed to "1500".
  std::string text = decimalsText(value, std::clamp(decimals, 0, 17));
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

int coordinateDecimals(double spacing) {
  // The negated comparison also sends a NaN spacing to 2.
  if (!(spacing > 0) || !std::isfinite(spacing)) return 2;
  // Spacing 25: -log10(0.25) = 0.602, whose ceiling is 1; the 1e-9 keeps a spacing such as 10 at 1
  // when -log10 lands just above a whole number.
  const double needed = std::ceil(-std::log10(spacing / 100) - 1e-9);
  return static_cast<int>(std::clamp(needed, 0.0, 17.0));
}

std::string pointText(Location at, int decimals) {
  return "(" + roundedText(at.x, decimals) + ", " + roundedText(at.y, decimals) + ")";
}

std::string significant(double value) {
  // 0.0123 has magnitude -2, so 4 decimals; 12345 has 4, so none; zero or a negative value takes
  // 2.
  const int magnitude = value > 0 ? static_cast<int>(std::floor(std::log10(value))) : 0;
  return fixed(value, std::max(0, 2 - magnitude));
}

std::string gigabytes(int64_t bytes) {
  char text[32];
  // 2100000000 bytes is 2.1.
  std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
  return text;
}

std::string pointText(Location at) {
  return "(" + messageNumber(at.x) + ", " + messageNumber(at.y) + ")";
}

std::string plural(long long n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace borehole
