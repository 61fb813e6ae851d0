/*
 * Words the refusal of a text grid with too few values and the warning for one with too many. Both
 * share the phrase giving the header's count, which is computed wide enough not to overflow.
 */
#include "grid/too_few_values.h"

#include "core/text_format.h"

namespace borehole {

namespace {

std::string announced(int32_t columns, int32_t rows) {
  // The product is taken in long long: two int32 counts can overflow int, but a 3 x 2 header
  // simply gives 6.
  return ", the header announces " + std::to_string(static_cast<long long>(columns) * rows) +
         " (" + plural(columns, "column") + " x " + plural(rows, "row") + ")";
}

}  // namespace

InputError tooFewValues(const std::string& path, int line, long long found,
                        int32_t columns, int32_t rows, int tabLine) {
  std::string message = "found " + plural(found, "value") + announced(columns, rows);
  // tabLine 0 means the text did not stop at a TAB, so the hint about separators is left out.
  if (tabLine > 0) {
    message += "; the text stops at the TAB on line " + std::to_string(tabLine) +
               ": separate values with spaces, commas or line breaks";
  }
  return InputError(path, line, message);
}

InputWarning tooManyValues(const std::string& path, int line, long long found,
                           int32_t columns, int32_t rows, bool atLeast) {
  return {path, line,
          "found " + std::string(atLeast ? "at least " : "") + plural(found, "value") +
              announced(columns, rows) + ": the rest are ignored"};
}

}  // namespace borehole
