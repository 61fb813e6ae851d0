/*
 * Gives a text field its value by the number rule, and builds the refusal of a field that is too
 * long, for every text-grid reader.
 */
#include "grid/surfer_text/fields.h"

#include "core/number.h"

namespace borehole {

FieldValue fieldValue(const char* first, const char* last) {
  const NumberResult<double> result = parseDouble(first, last);
  // Any status but none counts as a number, outOfRange included.
  return {result.value, result.status != NumberStatus::none};
}

InputError fieldTooLong(const std::string& path, int line) {
  return InputError(path, line,
                    "the value field that starts on line " + std::to_string(line) +
                        " is longer than " + std::to_string(kMaxFieldBytes) +
                        " bytes, far more than any number needs");
}

}  // namespace borehole
