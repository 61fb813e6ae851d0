// The count of one chunk of a text grid's values, taken at memory speed
// without stopping: its field starts and LFs, where a TAB ends the text,
// the fields that run in from the chunk before and on into the next, and
// marks that let a field be found again without counting from the start.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "grid/surfer_text/scan/chunk_reader.h"
#include "grid/surfer_text/scan/field_scan.h"

namespace borehole {

struct ChunkTally {
  uint64_t fields = 0;    // the fields that start in the chunk, before its text ends
  uint64_t lineEnds = 0;  // the LFs before its text ends
  bool tab = false;       // the text ends at a TAB in the chunk,
  std::size_t end = 0;    // at this offset (else end is the size)
  // The bytes of the field that runs in from the chunk before: up to the
  // first separator or TAB, or the whole chunk (0 when none runs in).
  std::size_t leading = 0;
  // Whether the chunk's last field runs on into the next chunk.
  bool runsOut = false;
  // The scan's state at every kMarkBytes, up to where the text ends: the
  // first markCount of marks, room for markRoom(chunk bytes) that the
  // tally's owner gives.
  FieldScanState* marks = nullptr;
  std::size_t markCount = 0;
};

// Where a field of a chunk starts, and the chunk's LFs before it.
struct FieldAt {
  std::size_t start;
  uint64_t lineEnds;
};

constexpr unsigned kMarkShift = 8;
constexpr std::size_t kMarkBytes = std::size_t{1} << kMarkShift;

// The marks a chunk of chunkBytes needs.
constexpr std::size_t markRoom(std::size_t chunkBytes) { return chunkBytes / kMarkBytes + 1; }

// Counts chunk into tally.
void tallyChunk(const ChunkText& chunk, ChunkTally& tally);

// Finds the fields number wanted(0) < wanted(1) < ... < wanted(count - 1)
// (counted from 0 in the chunk, each below tally.fields), in order, calling
// found(k, FieldAt) for each.
template <class Wanted, class Found>
void findFields(const ChunkText& chunk, const ChunkTally& tally, std::size_t count,
                Wanted wanted, Found found);

// ---- implementation

template <class Wanted, class Found>
void findFields(const ChunkText& chunk, const ChunkTally& tally, std::size_t count,
                Wanted wanted, Found found) {
  FieldScanState state;
  std::size_t pos = 0;
  std::size_t mark = 0;  // the last mark at or before the field sought
  bool resumed = false;
  for (std::size_t k = 0; k < count; ++k) {
    const uint64_t field = wanted(k);
    const std::size_t before = mark;
    // The last mark at or before the field: from where the chunk's mean
    // density puts it (the marks are far apart in memory, so a search that
    // touches few of them beats a walk or a bisection), then by steps.
    std::size_t at = static_cast<std::size_t>(field * tally.markCount / tally.fields);
    at = std::min(std::max(at, mark), tally.markCount - 1);
    while (at > mark && tally.marks[at].fields > field) --at;
    while (at + 1 < tally.markCount && tally.marks[at + 1].fields <= field) ++at;
    mark = at;
    // Resume where the last one was found, unless a mark lies nearer.
    if (!resumed || mark != before) {
      state = tally.marks[mark];
      pos = mark * kMarkBytes;
    }
    const ScanStop stop = scanFields(chunk.data + pos, chunk.size - pos, state, field);
    const std::size_t start = pos + stop.offset;
    found(k, FieldAt{start, state.lineEnds});
    pos = start + 1;
    resumed = true;
  }
}

}  // namespace borehole
