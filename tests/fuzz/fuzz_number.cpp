// libFuzzer target: the number rule on any bytes, checked against the C
// library's correctly rounded strtod on the span it consumed.
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/number.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* first = reinterpret_cast<const char*>(data);
  const char* last = first + size;

  const auto d = borehole::parseDouble(first, last);
  if (d.ptr < first || d.ptr > last) __builtin_trap();
  if (d.status == borehole::NumberStatus::none && (d.ptr != first || d.value != 0.0)) __builtin_trap();
  if (d.status != borehole::NumberStatus::none) {
    // The consumed span, white space and all, is a decimal number that
    // strtod reads in the C locale the same way.
    const std::string span(first, d.ptr);
    char* end = nullptr;
    const double expected = std::strtod(span.c_str(), &end);
    if (end != span.c_str() + span.size()) __builtin_trap();
    if (!(expected == d.value) || std::signbit(expected) != std::signbit(d.value)) __builtin_trap();
  }

  const auto i = borehole::parseInt(first, last);
  if (i.ptr < first || i.ptr > last) __builtin_trap();
  if (i.status == borehole::NumberStatus::ok) {
    const std::string span(first, i.ptr);
    if (std::strtoll(span.c_str(), nullptr, 10) != i.value) __builtin_trap();
  }
  return 0;
}
