#include "grid/surfer_text/scan/chunk_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/input_error.h"

namespace borehole {

ChunkReader::ChunkReader(GridFile& file, int64_t offset, char byteBefore, std::string prefix,
                         std::size_t chunk)
    : file_(file), offset_(offset), byteBefore_(byteBefore), prefix_(std::move(prefix)),
      chunk_(std::max<std::size_t>(chunk, 1)) {}

ChunkText ChunkReader::read(uint64_t index, char* buffer) {
  char* const data = buffer + kLead;
  ChunkText c;
  c.data = data;
  c.first = index == 0;
  c.offset = offset_ + static_cast<int64_t>(index * chunk_);
  // n: the bytes from data[0] on, the byte after included when there is one.
  std::size_t n = 0;
  if (atOffsets()) {
    if (index == 0) {
      data[-1] = byteBefore_;
      n = file_.readAt(data, chunk_ + 1, c.offset);
    } else {
      const std::size_t got = file_.readAt(data - 1, chunk_ + 2, c.offset - 1);
      // The chunk before saw a byte here: the file was cut meanwhile.
      if (got == 0) throw InputError(file_.path(), 0, "the file changed while it was read");
      n = got - 1;
    }
  } else if (index == 0) {
    data[-1] = byteBefore_;
    n = take(data, chunk_ + 1);
  } else {
    // The last byte of the chunk before, and the byte after it, which
    // begins this one.
    data[-1] = data[chunk_ - 1];
    data[0] = data[chunk_];
    n = 1 + take(data + 1, chunk_);
  }
  c.final = n <= chunk_;
  c.size = std::min(n, chunk_);
  if (c.final) data[c.size] = 0;
  return c;
}

// A stream's next n bytes: what the header left first.
std::size_t ChunkReader::take(char* out, std::size_t n) {
  const std::size_t kept = std::min(n, prefix_.size() - prefixTaken_);
  std::memcpy(out, prefix_.data() + prefixTaken_, kept);
  prefixTaken_ += kept;
  return kept + file_.read(out + kept, n - kept);
}

}  // namespace borehole
