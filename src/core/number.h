// The number rule shared by the project file and the grid file: how a count,
// a colour component, a coordinate or a grid value is read from text.
#pragma once

#include <cstdint>

namespace borehole {

enum class NumberStatus {
  ok,          // a number was read
  none,        // the text does not begin with a number; value is 0
  outOfRange,  // a number was read but does not fit its type (see below)
};

template <class T>
struct NumberResult {
  T value;
  const char* ptr;  // first character not consumed; the start when none
  NumberStatus status;
};

// White space as the number rule skips it: space, TAB, LF, VT, FF, CR.
inline bool isNumberSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads a 32-bit signed integer from [first, last).
// - White space before the number is skipped; then an optional '+' or '-';
//   then decimal digits. Reading stops at the first non-digit: "3.9" reads 3
//   and stops at '.'.
// - No digit after the white space and sign: status none, value 0.
// - Beyond the 32-bit range: status outOfRange, value clamped to the range,
//   ptr past all the digits.
// Never throws; the caller decides what a status means.
NumberResult<int32_t> parseInt(const char* first, const char* last);

// Reads a double from [first, last), correctly rounded.
// - White space before the number is skipped; then an optional '+' or '-';
//   then digits with at most one '.', digits on at least one side of it:
//   "5." reads 5, ".5" reads 0.5, "." is no number.
// - An optional exponent follows: 'e' or 'E', an optional sign, digits. An
//   incomplete exponent is not consumed: "1e" reads 1 and stops at 'e'.
// - No number (".", "nan", "inf", a word, "+-1"): status none, value 0.
// - No hexadecimal: "0x10" reads 0 and stops at 'x'.
// - Too small for a double ("1e-400"): value 0 with the number's sign, status
//   outOfRange. Too large ("1e400"): value infinity with the number's sign,
//   status outOfRange. ptr is past the number in both cases.
// Never throws.
NumberResult<double> parseDouble(const char* first, const char* last);

}  // namespace borehole
