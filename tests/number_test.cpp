/*
 * Tests parseInt and parseDouble, which read a number from a [begin, end) character range and
 * return its value, the pointer past the characters used, and a NumberStatus of ok, none or
 * outOfRange. Each test walks a table of cases and checks all three results, so a case pins how
 * much text is consumed as well as what it reads.
 */
#include "core/number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace borehole {
namespace {

// One row of the integer table; the value and consumed count given for outOfRange rows are the
// clamped limit and every digit read.
struct IntCase {
  const char* text;
  int32_t value;
  std::size_t used;  // characters consumed
  NumberStatus status;
};

// Leading whitespace of all six kinds is skipped, one sign is allowed, and reading stops at the
// first non-digit, so "3.9" reads 3 and "0x10" reads 0. Text past the int32 range clamps to the
// nearest limit but still consumes all its digits.
TEST(NumberRule, ReadsIntegersAndStopsAtFirstCharThatCannotContinue) {
  const IntCase cases[] = {
      {"42", 42, 2, NumberStatus::ok},
      {"  \t\n\v\f\r7", 7, 8, NumberStatus::ok},
      {"+5", 5, 2, NumberStatus::ok},
      {"-12 slices", -12, 3, NumberStatus::ok},
      {"3.9", 3, 1, NumberStatus::ok},  // a count with a fraction reads 3
      {"0x10", 0, 1, NumberStatus::ok},  // no hexadecimal
      {"007", 7, 3, NumberStatus::ok},
      {"2147483647", 2147483647, 10, NumberStatus::ok},
      {"-2147483648", -2147483647 - 1, 11, NumberStatus::ok},
      {"2147483648", 2147483647, 10, NumberStatus::outOfRange},
      {"-2147483649", -2147483647 - 1, 11, NumberStatus::outOfRange},
      {"99999999999999999999999", 2147483647, 23, NumberStatus::outOfRange},
      {"", 0, 0, NumberStatus::none},
      {"   ", 0, 0, NumberStatus::none},
      {"abc", 0, 0, NumberStatus::none},
      {"-", 0, 0, NumberStatus::none},
      {"+-3", 0, 0, NumberStatus::none},
      {".5", 0, 0, NumberStatus::none},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(std::string("text '") + c.text + "'");
    // The parser takes an end pointer rather than relying on the terminating null.
    const char* end = c.text + std::strlen(c.text);
    const auto r = parseInt(c.text, end);
    EXPECT_EQ(r.value, c.value);
    // With status none the pointer stays at the start, so nothing counts as used.
    EXPECT_EQ(static_cast<std::size_t>(r.ptr - c.text), c.used);
    EXPECT_EQ(r.status, c.status);
  }
}

// Digits past the given end are never read, even though the string goes on to "456".
TEST(NumberRule, IntegerStopsAtTheEndOfItsRange) {
  const std::string text = "123456";
  const auto r = parseInt(text.data(), text.data() + 3);
  EXPECT_EQ(r.value, 123);
  EXPECT_EQ(r.ptr, text.data() + 3);
}

struct DoubleCase {
  const char* text;
  double value;
  std::size_t used;
  NumberStatus status;
};

// A point may lead or trail a double, but a lone point is none; an exponent is taken only when
// digits follow it, and the words nan and inf are not numbers.
TEST(NumberRule, ReadsDoublesByTheOneRule) {
  const double inf = std::numeric_limits<double>::infinity();
  const DoubleCase cases[] = {
      {"512.5", 512.5, 5, NumberStatus::ok},
      {"  740.25 m", 740.25, 8, NumberStatus::ok},
      {"+5", 5.0, 2, NumberStatus::ok},
      {"-5", -5.0, 2, NumberStatus::ok},
      {".5", 0.5, 2, NumberStatus::ok},
      {"5.", 5.0, 2, NumberStatus::ok},
      {"1e", 1.0, 1, NumberStatus::ok},  // an incomplete exponent is not taken
      {"1e+", 1.0, 1, NumberStatus::ok},
      {"2.5E-3", 0.0025, 6, NumberStatus::ok},
      {"1e3,2", 1000.0, 3, NumberStatus::ok},
      {"0x10", 0.0, 1, NumberStatus::ok},  // no hexadecimal
      {"1.2.3", 1.2, 3, NumberStatus::ok},
      {".", 0.0, 0, NumberStatus::none},
      {"", 0.0, 0, NumberStatus::none},
      {"nan", 0.0, 0, NumberStatus::none},
      {"inf", 0.0, 0, NumberStatus::none},
      {"-inf", 0.0, 0, NumberStatus::none},
      {"word", 0.0, 0, NumberStatus::none},
      {"+-1", 0.0, 0, NumberStatus::none},
      {"e5", 0.0, 0, NumberStatus::none},
      {"1e-400", 0.0, 6, NumberStatus::outOfRange},
      {"0.0000001e-400", 0.0, 14, NumberStatus::outOfRange},
      {"1e400", inf, 5, NumberStatus::outOfRange},
      {"-1e400", -inf, 6, NumberStatus::outOfRange},
      {"0.001e312", inf, 9, NumberStatus::outOfRange},
      {"1000e-330", 0.0, 9, NumberStatus::outOfRange},
  };
  for (const DoubleCase& c : cases) {
    SCOPED_TRACE(std::string("text '") + c.text + "'");
    const auto r = parseDouble(c.text, c.text + std::strlen(c.text));
    // Exact equality suffices, as each expected value is the parser's own rounding of a short
    // decimal.
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(static_cast<std::size_t>(r.ptr - c.text), c.used);
    EXPECT_EQ(r.status, c.status);
  }
}

// 0.0 == -0.0 compares true, so only signbit can show the sign was kept.
TEST(NumberRule, UnderflowKeepsTheSignOfZero) {
  const char text[] = "-1e-400";
  // Subtracting one leaves the array's terminating null out of the range.
  const auto r = parseDouble(text, text + sizeof text - 1);
  EXPECT_EQ(r.value, 0.0);
  EXPECT_TRUE(std::signbit(r.value));
}

TEST(NumberRule, DoublesAreCorrectlyRounded) {
  // Each expected value is the double nearest to the decimal, written as its
  // exact bits so that no conversion of the compiler's stands in between.
  struct Case {
    const char* text;
    uint64_t bits;
  };
  const Case cases[] = {
      {"0.1", 0x3FB999999999999AULL},
      {"2.2250738585072011e-308", 0x000FFFFFFFFFFFFFULL},  // largest subnormal
      {"2.2250738585072014e-308", 0x0010000000000000ULL},  // smallest normal
      {"9007199254740993", 0x4340000000000000ULL},  // 2^53 + 1: ties to even
      {"1.7976931348623157e308", 0x7FEFFFFFFFFFFFFFULL},  // largest double
      {"4.9406564584124654e-324", 0x0000000000000001ULL},  // smallest subnormal
      {"123456.789012", 0x40FE240C9FCB0C02ULL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = parseDouble(c.text, c.text + std::strlen(c.text));
    uint64_t bits = 0;
    // Copying the bits compares the exact pattern, which double equality would blur for zeros and
    // cannot show for rounding ties.
    std::memcpy(&bits, &r.value, sizeof bits);
    EXPECT_EQ(bits, c.bits);
    EXPECT_EQ(r.status, NumberStatus::ok);
  }
}

}  // namespace
}  // namespace borehole
