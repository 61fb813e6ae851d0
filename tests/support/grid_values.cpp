#include "support/grid_values.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

namespace borehole {
namespace {

// Below this many bytes a second thread costs more than it saves.
constexpr std::ptrdiff_t kSplitBytes = 1 << 20;

// Fields [first, last) of a text that ends at end (last <= end; the bytes
// up to end only decide whether a CR before last separates).
struct Fields {
  const char* p;
  const char* last;
  const char* end;

  // The next field, or false at last.
  bool next(const char*& start, const char*& stop) {
    while (p != last && separatorAt(p, end)) ++p;
    if (p == last) return false;
    start = p;
    while (p != last && !separatorAt(p, end)) ++p;
    stop = p;
    return true;
  }
};

bool tooLong(const char* start, const char* stop) {
  return static_cast<std::size_t>(stop - start) > kMaxFieldBytes;
}

// One thread's share: up to wanted fields that start in [first, last);
// returns the count, or the index of the first field that is too long
// (longField then set to its start).
std::size_t readSerial(const char* first, const char* last, const char* end, double* out,
                       std::size_t wanted, const char** longField) {
  Fields fields{first, last, end};
  std::size_t k = 0;
  const char *start, *stop;
  for (; k < wanted && fields.next(start, stop); ++k) {
    if (tooLong(start, stop)) {
      *longField = start;
      break;
    }
    out[k] = fieldValue(start, stop).value;
  }
  return k;
}

// Reads the rest after skipping the first skip fields of [first, last).
std::size_t readAfter(const char* first, const char* last, std::size_t skip, double* out,
                      std::size_t wanted, const char** longField) {
  Fields fields{first, last, last};
  const char *start, *stop;
  for (std::size_t k = 0; k < skip && fields.next(start, stop); ++k) {
  }
  return readSerial(fields.p, last, last, out, wanted, longField);
}

}  // namespace

std::size_t countValues(const char* p, const char* last, std::size_t limit,
                        const char** longField) {
  Fields fields{p, last, last};
  std::size_t found = 0;
  const char *start, *stop;
  for (; found < limit && fields.next(start, stop); ++found) {
    if (tooLong(start, stop)) {
      if (longField) *longField = start;
      break;
    }
  }
  return found;
}

std::size_t readValues(const char* first, const char* last, double* out,
                       std::size_t wanted, std::size_t room, const char** longField) {
  const char* ignored = nullptr;
  if (!longField) longField = &ignored;
  if (last - first < kSplitBytes || wanted < 2 || room < wanted + 2) {
    return readSerial(first, last, last, out, wanted, longField);
  }
  // Split at a separator, so that no field is cut: the fields of the two
  // halves, in order, are the fields of the whole.
  const char* middle = first + (last - first) / 2;
  while (middle != last && !separatorAt(middle, last)) ++middle;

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
  const char* secondLong = nullptr;
  std::thread worker;
  try {
    worker = std::thread([&] {
      secondCount = readSerial(middle, last, last, out + secondAt, secondRoom, &secondLong);
    });
  } catch (const std::system_error&) {
    return readSerial(first, last, last, out, wanted, longField);
  }
  const std::size_t firstCount =
      readSerial(first, middle, last, out, std::min(firstRoom, wanted), longField);
  worker.join();
  if (firstCount == wanted || *longField) return firstCount;
  if (firstCount == firstRoom) {
    // The first half holds more fields than its place: an unusual text,
    // read again by one thread.
    return readSerial(first, last, last, out, wanted, longField);
  }

  const std::size_t take = std::min(secondCount, wanted - firstCount);
  std::memmove(out + firstCount, out + secondAt, take * sizeof(double));
  std::size_t count = firstCount + take;
  if (count < wanted && secondLong) {
    *longField = secondLong;
    return count;
  }
  if (count < wanted && secondCount == secondRoom) {
    // The second half holds more fields than its place: read on from
    // where its place ended.
    count += readAfter(middle, last, secondCount, out + count, wanted - count, longField);
  }
  return count;
}

}  // namespace borehole
