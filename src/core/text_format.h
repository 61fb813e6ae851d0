// Numbers and counts as text: every rule the program writes a number by,
// each for the output that wants it, so that one output never borrows
// another's rule by mistake.
#pragma once

#include <cstdint>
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

// JSON: as a JSON document's dump writes a double: 100.0, 0.1, 1e-05,
// 1.70141e+38.
std::string jsonNumber(double value);

// The section's SVG coordinates: to a hundredth, trailing zeros and a "-0"
// dropped: 12.35, 12.5, 12, 0.
std::string pixelNumber(double value);

// A tick of the section's axes: as many decimals as step (1, 2 or 5 times a
// power of ten) needs, never "-0": 0.25 for step 0.05, 1200 for step 200.
std::string tickText(double value, double step);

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
