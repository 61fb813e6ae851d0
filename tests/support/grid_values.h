// The value section of a grid's whole text: its fields (grid/surfer_text/
// fields.h) read into an array. getGRID's hot loop.
#pragma once

#include <cstddef>

#include "grid/surfer_text/fields.h"

namespace borehole {

// Reads up to wanted fields of [first, last) into out and returns how many
// it read: fewer only when the text ends first, or when one of them is
// longer than kMaxFieldBytes: longField (when given) is then set to its
// start and the count is its index. out has room for room >= wanted
// values. Large texts are split at a separator and read by two threads
// when room leaves a margin beyond wanted (a sixty-fourth is plenty); the
// result is the same as one thread's.
std::size_t readValues(const char* first, const char* last, double* out,
                       std::size_t wanted, std::size_t room,
                       const char** longField = nullptr);

// The room readValues reads wanted values fastest with.
inline std::size_t valueRoom(std::size_t wanted) { return wanted + wanted / 64 + 64; }

// How many fields [first, last) holds, counting no further than limit, nor
// beyond a field longer than kMaxFieldBytes (longField, when given, is then
// set to its start).
std::size_t countValues(const char* first, const char* last, std::size_t limit,
                        const char** longField = nullptr);

}  // namespace borehole
