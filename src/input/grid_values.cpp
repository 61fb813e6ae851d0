#include "input/grid_values.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

#include "input/number.h"

namespace borehole {
namespace {

// Below this many bytes a second thread costs more than it saves.
constexpr std::ptrdiff_t kSplitBytes = 1 << 20;

// One thread's share: up to wanted fields from first; returns the count.
std::size_t readSerial(const char* p, const char* const last, double* out,
                       std::size_t wanted) {
  std::size_t k = 0;
  for (; k < wanted; ++k) {
    while (p != last && isValueSeparator(*p)) ++p;
    if (p == last) break;
    const char c = *p;
    NumberResult<double> value;
    if ((c >= '0' && c <= '9') || c == '-' || c == '.' || c == '+') {
      value = parseDouble(p, last);
    } else {
      // A field that starts with a letter or with white space that is no
      // separator: the number rule may only look inside the field.
      const char* fieldEnd = p;
      while (fieldEnd != last && !isValueSeparator(*fieldEnd)) ++fieldEnd;
      value = parseDouble(p, fieldEnd);
    }
    out[k] = value.value;
    p = value.ptr;  // the field's start when it holds no number
    while (p != last && !isValueSeparator(*p)) ++p;  // the rest is ignored
  }
  return k;
}

}  // namespace

std::size_t countValues(const char* p, const char* last, std::size_t limit) {
  std::size_t found = 0;
  while (found < limit) {
    while (p != last && isValueSeparator(*p)) ++p;
    if (p == last) break;
    ++found;
    while (p != last && !isValueSeparator(*p)) ++p;
  }
  return found;
}

std::size_t readValues(const char* first, const char* last, double* out,
                       std::size_t wanted, std::size_t room) {
  if (last - first < kSplitBytes || wanted < 2 || room < wanted + 2) {
    return readSerial(first, last, out, wanted);
  }
  // Split at a separator, so that no field is cut: the fields of the two
  // halves, in order, are the fields of the whole.
  const char* middle = first + (last - first) / 2;
  while (middle != last && !isValueSeparator(*middle)) ++middle;

  // Where the second half's values start in out is known only once the
  // first half is read. They go to the place the bytes suggest, behind a
  // margin, and are moved down to close the gap; the first half may fill
  // no more than its place and the margin.
  const std::size_t margin = room - wanted;
  const auto estimate = static_cast<std::size_t>(
      static_cast<double>(wanted) * static_cast<double>(middle - first) /
      static_cast<double>(last - first));
  const std::size_t secondAt = std::min(estimate, wanted) + margin;
  const std::size_t firstRoom = secondAt;
  const std::size_t secondRoom = room - secondAt;

  std::size_t secondCount = 0;
  std::thread worker;
  try {
    worker = std::thread(
        [&] { secondCount = readSerial(middle, last, out + secondAt, secondRoom); });
  } catch (const std::system_error&) {
    return readSerial(first, last, out, wanted);
  }
  const std::size_t firstCount = readSerial(first, middle, out, std::min(firstRoom, wanted));
  worker.join();
  if (firstCount == wanted) return wanted;
  if (firstCount == firstRoom) {
    // The first half holds more fields than its place: an unusual text,
    // read again by one thread.
    return readSerial(first, last, out, wanted);
  }

  const std::size_t take = std::min(secondCount, wanted - firstCount);
  std::memmove(out + firstCount, out + secondAt, take * sizeof(double));
  std::size_t count = firstCount + take;
  if (count < wanted && secondCount == secondRoom) {
    // The second half holds more fields than its place: read on from
    // where its place ended.
    const char* p = middle;
    for (std::size_t k = 0; k < secondCount; ++k) {
      while (p != last && isValueSeparator(*p)) ++p;
      while (p != last && !isValueSeparator(*p)) ++p;
    }
    count += readSerial(p, last, out + count, wanted - count);
  }
  return count;
}

}  // namespace borehole
