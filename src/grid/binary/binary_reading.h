// What the binary grid readers share: little- and big-endian fields, a file read at
// ascending offsets (by offset in a regular file, by reading on in a pipe),
// a header read field by field so that a cut file is refused naming the
// field it ends in, and the values of wanted nodes read in runs.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "grid/grid_file.h"
#include "grid/grid_source.h"

namespace borehole {

inline int16_t int16At(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<int16_t>(static_cast<uint16_t>(b[0] | b[1] << 8));
}
inline uint32_t uint32At(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}
inline int32_t int32At(const char* p) { return static_cast<int32_t>(uint32At(p)); }
inline double float32At(const char* p) {
  const uint32_t bits = uint32At(p);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
inline double float64At(const char* p) {
  const uint64_t bits = uint64_t{uint32At(p)} | uint64_t{uint32At(p + 4)} << 32;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline uint32_t uint32BigAt(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | uint32_t{b[3]};
}
inline int32_t int32BigAt(const char* p) { return static_cast<int32_t>(uint32BigAt(p)); }
inline double float32BigAt(const char* p) {
  const uint32_t bits = uint32BigAt(p);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A grid file read at offsets that never go back: a regular file by offset,
// a pipe by reading on and dropping what lies between.
class ByteReader {
public:
  explicit ByteReader(GridFile& file) : file_(file) {}

  // Up to n bytes at offset into out; fewer only at the end of the file.
  // In a pipe, offset must not lie before the end of the previous read.
  // Throws InputError on a read error.
  std::size_t read(char* out, std::size_t n, int64_t offset);
  // How many bytes the file holds, once a read has come short: its size, or
  // all that a pipe gave.
  int64_t held() const { return file_.regular() ? file_.size() : file_.position(); }

  const std::string& path() const { return file_.path(); }
  // The file's size when it is regular, else -1.
  int64_t size() const { return file_.size(); }

private:
  GridFile& file_;
};

// One field of a header: its name as messages give it, and its size.
struct BinaryField {
  const char* name;
  int size;
};

// Reads fields laid end to end from offset into out (the sum of their sizes).
// A file that ends before the last is refused naming the field it ends in:
// "the file ends after 20 bytes, in <where>'s xhi (bytes 16 to 23)".
void readFields(ByteReader& reader, int64_t offset, const std::vector<BinaryField>& fields,
                const std::string& where, char* out);
// The same refusal after a read of fields at offset that got got bytes;
// nothing when it got them all.
void refuseCutFields(const ByteReader& reader, int64_t offset, std::size_t got,
                     const std::vector<BinaryField>& fields, const std::string& where);

// Where a grid's values lie: valueSize bytes per node, node k at offset +
// k * valueSize, decoded by decode.
struct ValueLayout {
  int64_t offset = 0;
  int valueSize = 0;
  double (*decode)(const char*) = nullptr;
};

// Reads the values of nodes (sorted ascending, without repeats) into out,
// grouping nearby nodes into one read through buffers' slot 0. When the file
// ends before a value, throws InputError(path, 0, tooShort(bytes held)).
void readNodeValues(ByteReader& reader, ReadBuffers& buffers, const ValueLayout& layout,
                    const std::vector<int32_t>& nodes, std::vector<NodeValue>& out,
                    const std::function<std::string(int64_t)>& tooShort);
// The same for values that do not lie end to end (records with markers
// between them): node k's valueSize bytes at offsetOf(k), which must grow
// with k.
void readNodeValuesAt(ByteReader& reader, ReadBuffers& buffers, int valueSize,
                      double (*decode)(const char*),
                      const std::function<int64_t(int32_t)>& offsetOf,
                      const std::vector<int32_t>& nodes, std::vector<NodeValue>& out,
                      const std::function<std::string(int64_t)>& tooShort);

}  // namespace borehole
