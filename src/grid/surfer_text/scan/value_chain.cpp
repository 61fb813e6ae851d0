#include "grid/surfer_text/scan/value_chain.h"

#include "grid/surfer_text/fields.h"
#include "grid/too_few_values.h"

namespace borehole {

ValueChain::ValueChain(const ValueSection& section, const std::vector<int32_t>& nodes,
                       NodeValue* out, int32_t* lines)
    : section_(section), nodes_(nodes), out_(out), lines_(lines),
      lastField_(static_cast<uint64_t>(section.columns) * static_cast<uint64_t>(section.rows) - 1),
      lineEnds_(section.lineEnds) {}

ChunkShare ValueChain::take(const ChunkText& chunk, const ChunkTally& tally) {
  ChunkShare share;
  share.from = share.to = nextSlot_;
  if (open_.active && !runIn(chunk, tally)) return share;
  if (ended_) return share;
  share.firstField = fields_;
  share.lineEnds = lineEnds_;
  fields_ += tally.fields;
  lineEnds_ += tally.lineEnds;
  while (share.to < nodes_.size() && static_cast<uint64_t>(nodes_[share.to]) < fields_) ++share.to;
  nextSlot_ = share.to;
  if (tally.tab || chunk.final) {
    if (fields_ <= lastField_) tooFew(chunk, tally);
    ended_ = true;
  } else if (tally.runsOut && tally.fields > 0 && fields_ - 1 <= lastField_) {
    open(chunk, tally, share);
  } else if (fields_ > lastField_) {
    ended_ = true;
  }
  return share;
}

// The open field goes on into chunk: true when it ends there.
bool ValueChain::runIn(const ChunkText& chunk, const ChunkTally& tally) {
  open_.length += tally.leading;
  if (open_.length > kMaxFieldBytes) throw fieldTooLong(section_.path, lineNumber(open_.lineEnds));
  if (open_.slot >= 0) open_.text.append(chunk.data, tally.leading);
  if (tally.leading == chunk.size && tally.runsOut) return false;
  if (open_.slot >= 0) {
    const FieldValue value = fieldValue(open_.text.data(), open_.text.data() + open_.text.size());
    const auto slot = static_cast<std::size_t>(open_.slot);
    out_[slot] = {value.value, value.number, open_.start};
    lines_[slot] = lineNumber(open_.lineEnds);
  }
  open_.active = false;
  open_.text.clear();
  if (open_.index == lastField_) ended_ = true;
  return true;
}

// The chunk's last field runs on: it is followed from here, and converted
// here when it is wanted.
void ValueChain::open(const ChunkText& chunk, const ChunkTally& tally, ChunkShare& share) {
  FieldAt at{};
  findFields(chunk, tally, 1, [&](std::size_t) { return tally.fields - 1; },
             [&](std::size_t, FieldAt found) { at = found; });
  open_.active = true;
  open_.index = fields_ - 1;
  open_.lineEnds = share.lineEnds + at.lineEnds;
  open_.start = chunk.offset + static_cast<int64_t>(at.start);
  open_.length = chunk.size - at.start;
  open_.slot = -1;
  open_.text.clear();
  if (share.to > share.from && static_cast<uint64_t>(nodes_[share.to - 1]) == open_.index) {
    open_.slot = static_cast<long>(--share.to);
    open_.text.assign(chunk.data + at.start, open_.length);
  }
}

// At the last line that holds anything: an LF that ends the text ends a line
// before it.
void ValueChain::tooFew(const ChunkText& chunk, const ChunkTally& tally) const {
  const std::size_t end = tally.tab ? tally.end : chunk.size;
  const char lastByte = chunk.data[static_cast<std::ptrdiff_t>(end) - 1];
  const uint64_t last = lastByte == '\n' && lineEnds_ > 0 ? lineEnds_ - 1 : lineEnds_;
  throw tooFewValues(section_.path, lineNumber(last), static_cast<long long>(fields_),
                     section_.columns, section_.rows, tally.tab ? lineNumber(lineEnds_) : 0);
}

void ValueChain::convert(const ChunkText& chunk, const ChunkTally& tally,
                         const ChunkShare& share) const {
  const char* const limit = chunk.data + chunk.size;
  findFields(
      chunk, tally, share.to - share.from,
      [&](std::size_t k) { return static_cast<uint64_t>(nodes_[share.from + k]) - share.firstField; },
      [&](std::size_t k, FieldAt at) {
        const char* first = chunk.data + at.start;
        const FieldValue value = fieldValue(first, fieldEnd(first, limit));
        const std::size_t slot = share.from + k;
        out_[slot] = {value.value, value.number, chunk.offset + static_cast<int64_t>(at.start)};
        lines_[slot] = lineNumber(share.lineEnds + at.lineEnds);
      });
}

}  // namespace borehole
