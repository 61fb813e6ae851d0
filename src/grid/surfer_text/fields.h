// The value fields of a text grid, as every reader of one sees them: the
// one tokenizer behind getGRID's whole-text read and the streaming scan.
//
// A field is a run of bytes between separators: space, comma, LF, and a CR
// that an LF follows (CR LF reads as LF; a lone CR is part of its field).
// The text ends at the first TAB. A field's value is what the number rule
// reads from it; a field without a number reads 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/input_error.h"

namespace borehole {

// No number needs more bytes than this: a longer field is refused, so that a
// reader never holds more of an endless input than this.
constexpr std::size_t kMaxFieldBytes = std::size_t{1} << 20;

// The helpers below are static: a unit built for AVX2 uses them, and its
// copies must not stand in for another unit's.

// The separators that stand alone; a CR separates only when an LF follows.
static inline bool isValueSeparator(char c) { return c == ' ' || c == ',' || c == '\n'; }

// Whether c separates fields when next is the byte after it (anything but
// an LF at the end of the text).
static inline bool separatesFields(char c, char next) {
  return isValueSeparator(c) || (c == '\r' && next == '\n');
}

// Whether *p separates fields in a text that ends at end (p < end).
static inline bool separatorAt(const char* p, const char* end) {
  return separatesFields(*p, p + 1 != end ? p[1] : '\0');
}

// The end of the field that holds p: the first separator or TAB at or after
// p, or limit. *limit must be readable (the byte after, or a byte that is
// no LF where the text ends there).
static inline const char* fieldEnd(const char* p, const char* limit) {
  while (p != limit && *p != '\t' && !separatesFields(*p, p[1])) ++p;
  return p;
}

// A field's value by the number rule: number is false when the field holds
// no number, and the value is then 0. A number beyond the range of a double
// reads as the rule says (infinity or 0) and counts as a number.
struct FieldValue {
  double value;
  bool number;
};
FieldValue fieldValue(const char* first, const char* last);

// The refusal of a value field longer than kMaxFieldBytes that starts on
// line.
InputError fieldTooLong(const std::string& path, int line);

// A count of lines as a message's line number, which is an int.
static inline int lineNumber(uint64_t lineEnds) {
  return lineEnds >= 0x7fffffffULL ? 0x7fffffff : static_cast<int>(lineEnds + 1);
}

}  // namespace borehole
