#include "grid/surfer_text/fields.h"

#include "core/number.h"
#include "core/text_format.h"

namespace borehole {

FieldValue fieldValue(const char* first, const char* last) {
  const NumberResult<double> result = parseDouble(first, last);
  return {result.value, result.status != NumberStatus::none};
}

InputError tooFewValues(const std::string& path, int line, long long found,
                        int32_t columns, int32_t rows, int tabLine) {
  std::string message = "found " + plural(found, "value") + ", the header announces " +
                        std::to_string(static_cast<long long>(columns) * rows) + " (" +
                        plural(columns, "column") + " x " + plural(rows, "row") + ")";
  if (tabLine > 0) {
    message += "; the text stops at the TAB on line " + std::to_string(tabLine) +
               ": separate values with spaces, commas or line breaks";
  }
  return InputError(path, line, message);
}

InputError fieldTooLong(const std::string& path, int line) {
  return InputError(path, line,
                    "the value field that starts on line " + std::to_string(line) +
                        " is longer than " + std::to_string(kMaxFieldBytes) +
                        " bytes, far more than any number needs");
}

}  // namespace borehole
