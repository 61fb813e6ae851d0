#include "core/text_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <nlohmann/json.hpp>
#include <string>

namespace borehole {
namespace {

// 1e300's double written out exactly: 301 digits.
const std::string k1e300 =
    "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371"
    "3750804478640437044438328838781769425232353604305756447921847867069828483872009265758037"
    "3783023379478809005936895323497079994508111903896764088007465274278014249457925878882005"
    "6842838115669472196386865459400540160";

// Each row's expected text worked by hand from the double's exact binary
// value (0.015 is 0.01499999999999999944..., 0.45 is 0.45000000000000001110...).
TEST(DecimalsText, RoundsTheExactBinaryValueAndATieToTheEvenDigit) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      // Ties, where the double lies exactly halfway: to the even digit.
      {0.125, 2, "0.12"},
      {0.375, 2, "0.38"},
      {2.5, 0, "2"},
      {3.5, 0, "4"},
      {0.5, 0, "0"},
      {1.5, 0, "2"},
      {-2.5, 0, "-2"},
      {-3.5, 0, "-4"},
      {99.5, 0, "100"},
      {3.814697265625e-06, 17, "0.00000381469726562"},   // 2^-18, a tie at 17
      {1.1444091796875e-05, 17, "0.00001144409179688"},  // 3 * 2^-18
      // No tie: the binary value lies below or above the half.
      {0.015, 2, "0.01"},
      {2.675, 2, "2.67"},
      {1.005, 2, "1.00"},
      {9.995, 2, "9.99"},
      {0.45, 1, "0.5"},
      {-0.005, 2, "-0.01"},
      {0.1, 17, "0.10000000000000001"},
      // A carry through every digit.
      {9.9951, 2, "10.00"},
      {-999.96, 1, "-1000.0"},
      // Plain values, and decimals beyond the value's own.
      {117.12, 2, "117.12"},
      {1, 17, "1.00000000000000000"},
      {-3, 2, "-3.00"},
      {123.456, 0, "123"},
      {1e-05, 5, "0.00001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " at " + std::to_string(c.decimals));
    EXPECT_EQ(decimalsText(c.value, c.decimals), c.text);
  }
}

// printf's %.2f writes -0.004 as "-0.00", a sign on a zero.
TEST(DecimalsText, WritesAZeroWithoutASign) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {-0.0, 2, "0.00"},
      {-0.0, 0, "0"},
      {-0.004, 2, "0.00"},
      {-0.5, 0, "0"},  // a tie, to the even 0
      {-0.49, 0, "0"},
      {-4.9e-324, 17, "0.00000000000000000"},
      {-1e-18, 17, "0.00000000000000000"},
      {0.0, 3, "0.000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " at " + std::to_string(c.decimals));
    EXPECT_EQ(decimalsText(c.value, c.decimals), c.text);
  }
}

TEST(DecimalsText, WritesEveryDigitOfALargeValue) {
  EXPECT_EQ(decimalsText(1e300, 0), k1e300);
  EXPECT_EQ(decimalsText(1e300, 2), k1e300 + ".00");
  EXPECT_EQ(decimalsText(-1e300, 17), "-" + k1e300 + ".00000000000000000");
  // The largest double, 309 digits, with the most decimals.
  EXPECT_EQ(decimalsText(std::numeric_limits<double>::max(), 17).size(), 309u + 1 + 17);
}

// Every text is a JSON number that reads back as the value rounded: no
// trailing point at 0 decimals, no exponent.
TEST(DecimalsText, IsAJsonNumberAtEveryCountOfDecimals) {
  for (int decimals = 0; decimals <= 17; ++decimals) {
    SCOPED_TRACE(decimals);
    const std::string text = decimalsText(2.5, decimals);
    ASSERT_NE(text.back(), '.');
    const auto parsed = nlohmann::json::parse(text);
    EXPECT_TRUE(parsed.is_number());
    EXPECT_EQ(parsed.get<double>(), decimals == 0 ? 2.0 : 2.5);
  }
  EXPECT_TRUE(nlohmann::json::parse(decimalsText(2.5, 0)).is_number_integer());
  EXPECT_EQ(jsonNumber(std::nan(""), 2), "null");
  EXPECT_EQ(jsonNumber(std::numeric_limits<double>::infinity(), 2), "null");
}

// printf's "%.*f" rounds the exact binary value too, ties to even; only its
// sign on a zero differs. Values of every scale, and exact ties (k / 2^m).
TEST(DecimalsText, AgreesWithPrintfButForTheSignOfAZero) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> scale(-20, 25), decimals(0, 17), twos(1, 20);
  std::uniform_int_distribution<long long> odd(-(1LL << 30), 1LL << 30);
  for (int i = 0; i < 200000; ++i) {
    const double value = i % 2 == 0 ? mantissa(random) * std::pow(10.0, scale(random))
                                    : std::ldexp(static_cast<double>(odd(random) | 1), -twos(random));
    const int n = decimals(random);
    char text[512];
    std::snprintf(text, sizeof text, "%.*f", n, value);
    std::string expected = text;
    if (expected.find_first_of("123456789") == std::string::npos && expected[0] == '-') {
      expected.erase(0, 1);
    }
    ASSERT_EQ(decimalsText(value, n), expected) << value << " at " << n;
  }
}

// Without decimals each output keeps its own form, as scripts read it.
TEST(DecimalsText, NoDecimalsKeepsEachOutputsOwnForm) {
  EXPECT_EQ(shortest(16.070000000000007, std::nullopt), "16.070000000000007");
  EXPECT_EQ(shortest(0.125, 2), "0.12");
  EXPECT_EQ(formatLabelNumber(0.5, std::nullopt), "0.50");
  EXPECT_EQ(formatLabelNumber(0.5, 0), "0");
  EXPECT_EQ(jsonNumber(100, std::nullopt), "100.0");
  EXPECT_EQ(jsonNumber(100, 1), "100.0");
  EXPECT_EQ(jsonNumber(100, 0), "100");
  std::string line = "x,";
  appendShortest(line, 0.1, std::nullopt);
  line += ',';
  appendShortest(line, -0.001, 2);
  EXPECT_EQ(line, "x,0.1,0.00");
  EXPECT_EQ(decimalsText(std::numeric_limits<double>::infinity(), 2), "inf");
}

}  // namespace
}  // namespace borehole
