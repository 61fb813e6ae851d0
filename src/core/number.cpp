#include "core/number.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace borehole {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* skipSpace(const char* p, const char* last) {
  while (p != last && isNumberSpace(*p)) ++p;
  return p;
}

// Whether the decimal number in [p, end) (no sign; digits, point, exponent)
// is at least 1 in magnitude. Only called for a number that overflows or
// underflows a double, so its digits are not all zero.
bool magnitudeAtLeastOne(const char* p, const char* end) {
  long long order = 0;  // position of the first significant digit
  bool seenPoint = false, seenDigit = false;
  for (; p != end && (isDigit(*p) || *p == '.'); ++p) {
    if (*p == '.') {
      seenPoint = true;
    } else if (!seenDigit && *p == '0') {
      if (seenPoint) --order;
    } else {
      seenDigit = true;
      if (!seenPoint) ++order;
    }
  }
  long long exponent = 0;
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    for (; p != end && isDigit(*p); ++p) {
      // Saturate: any exponent this large already decides the answer.
      if (exponent < 1000000000) exponent = exponent * 10 + (*p - '0');
    }
    if (negative) exponent = -exponent;
  }
  return order + exponent > 0;
}

// Powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common case of grid files, digits with an optional fraction and no
// exponent, read without the general converter: when the digits form an
// integer m <= 2^53 and there are at most 22 of them after the point, m and
// 10^fraction are exact doubles and their quotient is correctly rounded.
// False when the text needs the general converter.
bool fastDecimal(const char* p, const char* last, double& value, const char*& end) {
  uint64_t m = 0;
  int digits = 0;
  for (; p != last && isDigit(*p); ++p, ++digits) {
    m = m * 10 + static_cast<unsigned>(*p - '0');
    if (digits >= 18) return false;
  }
  int fraction = 0;
  if (p != last && *p == '.') {
    for (++p; p != last && isDigit(*p); ++p, ++fraction, ++digits) {
      m = m * 10 + static_cast<unsigned>(*p - '0');
      if (digits >= 18) return false;
    }
  }
  if (digits == 0 || (p != last && (*p == 'e' || *p == 'E'))) return false;
  if (m > (uint64_t{1} << 53) || fraction > 22) return false;
  const double whole = static_cast<double>(m);
  value = fraction == 0 ? whole : whole / kExactPowers[fraction];
  end = p;
  return true;
}

}  // namespace

NumberResult<int32_t> parseInt(const char* first, const char* last) {
  const char* p = skipSpace(first, last);
  bool negative = false;
  if (p != last && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if (p == last || !isDigit(*p)) return {0, first, NumberStatus::none};

  // Accumulate the magnitude in 64 bits, saturating well above the 32-bit
  // range so that any number of digits is consumed.
  const long long limit = negative ? 2147483648LL : 2147483647LL;
  long long magnitude = 0;
  bool overflow = false;
  for (; p != last && isDigit(*p); ++p) {
    magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > limit) {
      overflow = true;
      magnitude = limit;
    }
  }
  const auto value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return {value, p, overflow ? NumberStatus::outOfRange : NumberStatus::ok};
}


NumberResult<double> parseDouble(const char* first, const char* last) {
  const char* p = skipSpace(first, last);
  bool negative = false;
  if (p != last && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // from_chars would also take "inf", "nan" and a second sign: the rule
  // wants a digit or a point here.
  if (p == last || !(isDigit(*p) || *p == '.')) {
    return {0.0, first, NumberStatus::none};
  }

  double magnitude = 0.0;
  const char* stop = nullptr;
  if (fastDecimal(p, last, magnitude, stop)) {
    return {negative ? -magnitude : magnitude, stop, NumberStatus::ok};
  }
  const auto [end, ec] =
      std::from_chars(p, last, magnitude, std::chars_format::general);
  if (ec == std::errc::invalid_argument) {
    return {0.0, first, NumberStatus::none};
  }
  NumberStatus status = NumberStatus::ok;
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves the value unset; the rule gives 0 or infinity.
    status = NumberStatus::outOfRange;
    magnitude = magnitudeAtLeastOne(p, end)
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
  }
  return {negative ? -magnitude : magnitude, end, status};
}

}  // namespace borehole
