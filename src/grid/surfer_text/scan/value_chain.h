// The chunks of a text grid's values taken in the text's order, each by its
// tally: the counts carried from one to the next, the field that crosses
// from one into the next, and every rule that judges the text as a whole
// (too few values, a field too long, a run of separators too long, the
// text's end at a TAB). The fields
// that lie inside a chunk are left to whoever holds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "grid/surfer_text/scan/chunk_reader.h"
#include "grid/surfer_text/scan/chunk_tally.h"
#include "grid/grid_source.h"

namespace borehole {

// Where a grid's values start, as its header left them.
struct ValueSection {
  std::string path;
  int32_t columns = 0, rows = 0;
  int64_t offset = 0;     // of the first byte after the header
  uint64_t lineEnds = 0;  // the LFs before it
  char byteBefore = 0;    // the byte before it (0 when none)
  std::string prefix;     // a stream's bytes from offset on that the header took
};

// The wanted fields of one chunk that lie inside it, for its holder to
// convert: nodes[from] ... nodes[to - 1], numbered from firstField on.
struct ChunkShare {
  std::size_t from = 0, to = 0;
  uint64_t firstField = 0;  // the field number of the chunk's first field start
  uint64_t lineEnds = 0;    // the LFs before the chunk
};

// The fields a text holds beyond its header's count.
struct ExtraValues {
  uint64_t found = 0;    // all the fields of the text; 0 when no more than the count
  int line = 0;          // the line of the first beyond the count
  bool atLeast = false;  // the count stopped before the text's end
};

class ValueChain {
public:
  // nodes: ascending, each below columns x rows; out and lines: one per node.
  // maxSeparators: the longest run of separators allowed before the last
  // node's field, at least the chunks' size (a run that lies inside a chunk,
  // between two of its fields, is then never too long, and is not measured).
  ValueChain(const ValueSection& section, const std::vector<int32_t>& nodes, NodeValue* out,
             int32_t* lines, uint64_t maxSeparators);

  // Takes the next chunk in order. Throws InputError when the text holds
  // too few values, a field longer than kMaxFieldBytes or a run of more
  // than maxSeparators separators before the last node's field. Converts
  // the wanted field that runs in from the chunks before, keeps the one
  // that runs on, and returns the rest of the chunk's. After the last
  // value, only counts the fields, up to about maxSeparators bytes past it.
  ChunkShare take(const ChunkText& chunk, const ChunkTally& tally);

  // Whether the last value has ended, and the fields after it are counted.
  bool counting() const { return counting_; }
  // Ends the count short, where a chunk after the last value cannot be read.
  void stopCounting();
  // Whether no chunk after is needed: the text has ended, or the count.
  bool ended() const { return ended_; }
  // Once ended: the fields beyond the header's count.
  ExtraValues extra() const;

  // Converts the share's fields, which lie inside chunk: from any thread,
  // each chunk's once.
  void convert(const ChunkText& chunk, const ChunkTally& tally, const ChunkShare& share) const;

private:
  // The field that runs from one chunk into the next.
  struct OpenField {
    bool active = false;
    uint64_t index = 0;
    uint64_t lineEnds = 0;  // the LFs before it
    int64_t start = 0;      // its offset
    std::size_t length = 0;  // its bytes so far
    long slot = -1;          // its place among the nodes, -1 when not wanted
    std::string text;        // a wanted one's bytes so far
  };

  bool runIn(const ChunkText& chunk, const ChunkTally& tally);
  void open(const ChunkText& chunk, const ChunkTally& tally, ChunkShare& share);
  void measureSeparators(const ChunkText& chunk, const ChunkTally& tally);
  void checkSeparators(int64_t end) const;
  [[noreturn]] void tooFew(const ChunkText& chunk, const ChunkTally& tally) const;
  void startCounting(int64_t from);
  void count(const ChunkText& chunk, const ChunkTally& tally);
  void noteFirstExtra(const ChunkText& chunk, const ChunkTally& tally, uint64_t firstField,
                      uint64_t lineEnds);

  const ValueSection& section_;
  const std::vector<int32_t>& nodes_;
  NodeValue* out_;
  int32_t* lines_;
  uint64_t lastField_;
  uint64_t fields_ = 0;
  uint64_t lineEnds_;
  std::size_t nextSlot_ = 0;
  OpenField open_;
  bool ended_ = false;
  uint64_t maxSeparators_;
  // The run of separators that goes on at the end of the chunks taken: its
  // offset (-1 when they end inside a field) and the LFs before it.
  int64_t runStart_ = -1;
  uint64_t runLineEnds_ = 0;
  bool counting_ = false;
  int64_t countFrom_ = 0;  // the offset the count after the last value runs from
  ExtraValues extra_;      // its line and atLeast
};

}  // namespace borehole
