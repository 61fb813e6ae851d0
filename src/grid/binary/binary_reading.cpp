/*
 * Reads binary grid files at offsets that never go back, so that a pipe works as well as a regular
 * file. Headers are read field by field, and a short file is refused naming the field it ends in.
 * The wanted nodes' values are read in runs: nearby nodes share one read of at most kRunBytes into
 * buffers' slot 0.
 */
#include "grid/binary/binary_reading.h"

#include <algorithm>

#include "core/input_error.h"

namespace borehole {
namespace {

// The most bytes one read of values spans: nodes closer than this share a
// read, farther ones are read apart.
constexpr std::size_t kRunBytes = 64 * 1024;

}  // namespace

// A regular file is read directly at offset. A pipe is read forward in chunks of at most 4096
// bytes, which are dropped until the pipe reaches offset; a pipe that ends in that gap gives 0.
std::size_t ByteReader::read(char* out, std::size_t n, int64_t offset) {
  if (file_.regular()) return file_.readAt(out, n, offset);
  char skip[4096];
  while (file_.position() < offset) {
    const auto gap = static_cast<std::size_t>(std::min<int64_t>(
        offset - file_.position(), static_cast<int64_t>(sizeof skip)));
    if (file_.read(skip, gap) < gap) return 0;
  }
  return file_.read(out, n);
}

void readFields(ByteReader& reader, int64_t offset, const std::vector<BinaryField>& fields,
                const std::string& where, char* out) {
  std::size_t total = 0;
  // The fields lie end to end, so one read of their summed size covers them, and refuseCutFields
  // then checks what came back.
  for (const BinaryField& field : fields) total += static_cast<std::size_t>(field.size);
  refuseCutFields(reader, offset, reader.read(out, total, offset), fields, where);
}

void refuseCutFields(const ByteReader& reader, int64_t offset, std::size_t got,
                     const std::vector<BinaryField>& fields, const std::string& where) {
  int64_t start = offset;
  for (const BinaryField& field : fields) {
    const int64_t end = start + field.size;
    // The first field that reaches past the bytes got is named. With fields of 4, 2, 2, 8 and 8
    // bytes and 20 bytes got, the fields end at 4, 6, 8, 16 and 24; 20 < 24 names the fifth field,
    // bytes 16 to 23.
    if (offset + static_cast<int64_t>(got) < end) {
      throw InputError(reader.path(), 0,
                       "the file ends after " + std::to_string(reader.held()) + " bytes, in " +
                           where + "'s " + field.name + " (bytes " + std::to_string(start) +
                           " to " + std::to_string(end - 1) + ")");
    }
    start = end;
  }
}

void readNodeValues(ByteReader& reader, ReadBuffers& buffers, const ValueLayout& layout,
                    const std::vector<int32_t>& nodes, std::vector<NodeValue>& out,
                    const std::function<std::string(int64_t)>& tooShort) {
  const int64_t size = layout.valueSize;
  readNodeValuesAt(
      reader, buffers, layout.valueSize, layout.decode,
      [&](int32_t k) { return layout.offset + k * size; }, nodes, out, tooShort);
}

void readNodeValuesAt(ByteReader& reader, ReadBuffers& buffers, int valueSize,
                      double (*decode)(const char*),
                      const std::function<int64_t(int32_t)>& offsetOf,
                      const std::vector<int32_t>& nodes, std::vector<NodeValue>& out,
                      const std::function<std::string(int64_t)>& tooShort) {
  out.clear();
  out.reserve(nodes.size());
  const auto size = static_cast<int64_t>(valueSize);
  char* room = buffers.get(0, kRunBytes);
  std::size_t k = 0;
  while (k < nodes.size()) {
    const int64_t offset = offsetOf(nodes[k]);
    std::size_t last = k;
    int64_t end = offset + size;
    while (last + 1 < nodes.size()) {
      const int64_t next = offsetOf(nodes[last + 1]) + size;
      // A run grows while the next value's end lies within kRunBytes of the run's first byte. With
      // 4-byte values at 56 + 4k, node 0's run takes node 16383 (its end is 65536 bytes on) but
      // not node 16384 (65540).
      if (next - offset > static_cast<int64_t>(kRunBytes)) break;
      end = next;
      ++last;
    }
    const auto wanted = static_cast<std::size_t>(end - offset);
    const std::size_t got = reader.read(room, wanted, offset);
    if (got < wanted) {
      throw InputError(reader.path(), 0, tooShort(reader.held()));
    }
    for (; k <= last; ++k) {
      const double value = decode(room + (offsetOf(nodes[k]) - offset));
      out.push_back({value, true, -1});
    }
  }
}

}  // namespace borehole
