// Numbers and counts as text: every rule the program writes a number by,
// each for the output that wants it, so that one output never borrows
// another's rule by mistake.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/lattice.h"

namespace borehole {

// Messages: up to ten significant digits ("%.10g"): 0.1, 123456.789, 1e+20.
std::string messageNumber(double value);

// The picture's labels and the table's values: two decimals, at least four
// characters ("%4.2f"): 117.12, 0.50, -3.00.
std::string formatLabelNumber(double value);

// CSV, the table's headings and the column's SVG: the shortest text that
// reads back to the same double: 0.1, 100, 1e-05, 16.070000000000007.
std::string shortest(double value);
// shortest appended to line, for a writer that keeps its line's room.
void appendShortest(std::string& line, double value);
// A whole number in digits appended to line.
void appendInteger(std::string& line, long long value);

// JSON: as a JSON document's dump writes a double: 100.0, 0.1, 1e-05,
// 1.70141e+38.
std::string jsonNumber(double value);

// The log's numbers to a fixed count of decimals (--decimals), 0 to 17:
// value rounded from the double's exact binary value, as printf's "%.*f"
// rounds it, without a sign on a zero:
// - a tie, where the double lies exactly halfway, goes to the even digit:
//   0.125 at 2 is "0.12", 0.375 is "0.38", 2.5 at 0 is "2", 3.5 is "4";
// - the binary value shows: 0.015 (0.01499999...) at 2 is "0.01", 0.1 at 17
//   is "0.10000000000000001";
// - a zero has no sign: -0.0 and -0.004 at 2 are "0.00", -0.5 at 0 is "0";
// - every digit of a large value: 1e300 at 0 is its 301 digits;
// - at 0 decimals no point: "2", a JSON integer;
// - a value that is not finite is written as appendShortest writes it.
void appendDecimals(std::string& line, double value, int decimals);
std::string decimalsText(double value, int decimals);

// An output's own form of a number, or decimalsText's when decimals are
// given: the shortest text (CSV, headings), "%4.2f" (the table), a JSON
// dump (where a value that is not finite stays null).
void appendShortest(std::string& line, double value, const std::optional<int>& decimals);
std::string shortest(double value, const std::optional<int>& decimals);
std::string formatLabelNumber(double value, const std::optional<int>& decimals);
std::string jsonNumber(double value, const std::optional<int>& decimals);

// The section's SVG coordinates: to a hundredth, trailing zeros and a "-0"
// dropped: 12.35, 12.5, 12, 0.
std::string pixelNumber(double value);

// A tick of the section's axes: as many decimals as step (1, 2 or 5 times a
// power of ten) needs, never "-0": 0.25 for step 0.05, 1200 for step 200.
std::string tickText(double value, double step);

// The pictures' words: value to at most decimals (0 to 17) decimals, rounded
// as decimalsText rounds, trailing zeros and a lone point dropped, never
// "-0": 2383.7 for 2383.70 at 2, 1500 for 1500.04 at 1.
std::string roundedText(double value, int decimals);

// The decimals a map coordinate needs on a grid of node spacing: those of
// a hundredth of it, 0 to 17 (spacing 25: 1; 100: 0; 0.5: 3); 2 for a
// spacing that is not a finite number above 0.
int coordinateDecimals(double spacing);

// A map location as the pictures' labels write it: "(X, Y)", each by
// roundedText.
std::string pointText(Location at, int decimals);

// Three significant digits, never an exponent (the section's vertical
// exaggeration): 0.0123, 1.23, 123, 12345.
std::string significant(double value);

// Bytes as the progress line counts them, in GB of 10^9 bytes to one
// decimal: "2.1 GB".
std::string gigabytes(int64_t bytes);

// A map location as messages and the section's labels write it: "(X, Y)",
// each by messageNumber.
std::string pointText(Location at);

// n and word, with an "s" unless n is 1: "1 slice", "2 slices". For words
// that take "s".
std::string plural(long long n, const char* word);

}  // namespace borehole
