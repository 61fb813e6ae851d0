#include "grid/surfer_text/scan/value_chain.h"

#include "grid/surfer_text/fields.h"
#include "grid/too_few_values.h"
#include "core/input_error.h"

namespace borehole {

ValueChain::ValueChain(const ValueSection& section, const std::vector<int32_t>& nodes,
                       NodeValue* out, int32_t* lines, uint64_t maxSeparators)
    : section_(section), nodes_(nodes), out_(out), lines_(lines),
      lastField_(static_cast<uint64_t>(section.columns) * static_cast<uint64_t>(section.rows) - 1),
      lineEnds_(section.lineEnds), maxSeparators_(maxSeparators) {}

ChunkShare ValueChain::take(const ChunkText& chunk, const ChunkTally& tally) {
  ChunkShare share;
  share.from = share.to = nextSlot_;
  if (open_.active && !runIn(chunk, tally)) return share;
  if (ended_) return share;
  if (counting_) {
    count(chunk, tally);
    return share;
  }
  measureSeparators(chunk, tally);
  share.firstField = fields_;
  share.lineEnds = lineEnds_;
  fields_ += tally.fields;
  lineEnds_ += tally.lineEnds;
  while (share.to < nodes_.size() && static_cast<uint64_t>(nodes_[share.to]) < fields_) ++share.to;
  nextSlot_ = share.to;
  if (fields_ > lastField_ + 1) noteFirstExtra(chunk, tally, share.firstField, share.lineEnds);
  if (tally.tab || chunk.final) {
    if (fields_ <= lastField_) tooFew(chunk, tally);
    ended_ = true;
  } else if (tally.runsOut && tally.fields > 0 && fields_ - 1 <= lastField_) {
    open(chunk, tally, share);
  } else if (fields_ > lastField_) {
    startCounting(chunk.offset + static_cast<int64_t>(chunk.size));
  }
  return share;
}

void ValueChain::startCounting(int64_t from) {
  counting_ = true;
  countFrom_ = from;
}

void ValueChain::stopCounting() {
  ended_ = true;
  extra_.atLeast = true;
}

// A chunk after the last value's: its fields are counted, no more, until
// the text ends or the count has gone about maxSeparators_ bytes.
void ValueChain::count(const ChunkText& chunk, const ChunkTally& tally) {
  const uint64_t before = fields_;
  fields_ += tally.fields;
  if (before <= lastField_ + 1 && fields_ > lastField_ + 1) {
    noteFirstExtra(chunk, tally, before, lineEnds_);
  }
  lineEnds_ += tally.lineEnds;
  if (tally.tab || chunk.final) {
    ended_ = true;
  } else if (static_cast<uint64_t>(chunk.offset + static_cast<int64_t>(chunk.size) - countFrom_) >
             maxSeparators_) {
    stopCounting();
  }
}

// The line of the first field beyond the count, which starts in chunk,
// whose first field is numbered firstField, after lineEnds LFs.
void ValueChain::noteFirstExtra(const ChunkText& chunk, const ChunkTally& tally,
                                uint64_t firstField, uint64_t lineEnds) {
  if (extra_.line > 0) return;
  FieldAt at{};
  findFields(chunk, tally, 1, [&](std::size_t) { return lastField_ + 1 - firstField; },
             [&](std::size_t, FieldAt found) { at = found; });
  extra_.line = lineNumber(lineEnds + at.lineEnds);
}

ExtraValues ValueChain::extra() const {
  ExtraValues extra = extra_;
  extra.found = fields_ > lastField_ + 1 ? fields_ : 0;
  return extra;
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
  if (open_.index == lastField_) startCounting(chunk.offset);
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

// The runs of separators that cross the chunk's edges, before the last
// node's field starts: the one the chunk begins with (going on from the
// chunks before, or after the field that runs in), up to its first field or
// the text's end, and the one it ends with, which the next chunk goes on.
// Called before the chunk's counts are added.
void ValueChain::measureSeparators(const ChunkText& chunk, const ChunkTally& tally) {
  const char* const d = chunk.data;
  std::size_t p = tally.leading;
  if (runStart_ < 0) {
    runStart_ = chunk.offset + static_cast<int64_t>(p);
    runLineEnds_ = lineEnds_;
  }
  if (tally.fields == 0) {
    checkSeparators(chunk.offset + static_cast<int64_t>(tally.end));
    return;
  }
  while (separatesFields(d[p], d[p + 1])) ++p;
  checkSeparators(chunk.offset + static_cast<int64_t>(p));
  runStart_ = -1;
  // Nothing after the start of the last node's field counts.
  if (fields_ + tally.fields > lastField_ || tally.runsOut) return;
  std::size_t q = tally.end;
  uint64_t lineEnds = 0;
  while (q > 0 && separatesFields(d[q - 1], d[q])) lineEnds += d[--q] == '\n';
  if (q == tally.end) return;
  runStart_ = chunk.offset + static_cast<int64_t>(q);
  runLineEnds_ = lineEnds_ + tally.lineEnds - lineEnds;
  checkSeparators(chunk.offset + static_cast<int64_t>(tally.end));
}

// The run going on reaches end.
void ValueChain::checkSeparators(int64_t end) const {
  if (static_cast<uint64_t>(end - runStart_) <= maxSeparators_) return;
  throw InputError(section_.path, lineNumber(runLineEnds_),
                   "found more than " + std::to_string(maxSeparators_) +
                       " bytes of spaces, commas and line breaks from line " +
                       std::to_string(lineNumber(runLineEnds_)) +
                       " on, and no value: reading stopped there");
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
