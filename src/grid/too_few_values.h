// The refusal of a grid whose values end before its header's count, and the
// warning of one that holds more, worded alike by every reader that counts
// the values of a text.
#pragma once

#include <cstdint>
#include <string>

#include "core/input_error.h"

namespace borehole {

// "found N values, the header announces M (C columns x R rows)", at line
// (where the text ends), with the hint on separators when the text stopped
// at a TAB on tabLine (0: none).
InputError tooFewValues(const std::string& path, int line, long long found,
                        int32_t columns, int32_t rows, int tabLine = 0);

// "found N values, the header announces M (C columns x R rows): the rest are
// ignored", at line (where the first value beyond M stands); "found at
// least N values" when the count stopped before the text's end.
InputWarning tooManyValues(const std::string& path, int line, long long found,
                           int32_t columns, int32_t rows, bool atLeast = false);

}  // namespace borehole
