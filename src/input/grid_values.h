// The value section of a grid file: fields separated by any run of spaces,
// commas and line breaks, each read by the number rule (a field without a
// number reads 0). The reader's hot loop.
#pragma once

#include <cstddef>

namespace borehole {

inline bool isValueSeparator(char c) { return c == ' ' || c == ',' || c == '\n'; }

// Reads up to wanted fields of [first, last) into out and returns how many
// it read: fewer only when the text ends first. out has room for room >=
// wanted values. Large texts are split at a separator and read by two
// threads when room leaves a margin beyond wanted (a sixty-fourth is
// plenty); the result is the same as one thread's.
std::size_t readValues(const char* first, const char* last, double* out,
                       std::size_t wanted, std::size_t room);

// The room readValues reads wanted values fastest with.
inline std::size_t valueRoom(std::size_t wanted) { return wanted + wanted / 64 + 64; }

// How many fields [first, last) holds, counting no further than limit.
std::size_t countValues(const char* first, const char* last, std::size_t limit);

}  // namespace borehole
