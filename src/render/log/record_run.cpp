#include "render/log/record_run.h"

#include <algorithm>
#include <streambuf>
#include <string>

#include "core/ordered_blocks.h"

namespace borehole {
namespace {

// A stream buffer that appends to a string: a block's records, kept until
// its turn to be written.
class StringSink : public std::streambuf {
public:
  std::string text;

protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) text += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    text.append(s, static_cast<std::size_t>(n));
    return n;
  }
};

// One block's records and what they saw.
struct Slot {
  StringSink sink;
  std::vector<std::size_t> outside;  // of the block's locations, the first said
  RecordTally tally;
};

// Locations per block: about 8000 slices' records, whatever the slices.
std::size_t blockSizeFor(std::size_t slices) {
  return std::max<std::size_t>(64, 8192 / std::max<std::size_t>(slices, 1));
}

// What reading one location's column adds to a tally: whether it is
// outside, and where, and its thickness signs when asked. Returns whether
// it is outside.
bool tallyColumn(const RecordRun& run, const LocationColumn& column, RecordTally& tally) {
  tally.outsideOfSlice.resize(column.slices.size());
  for (std::size_t k = 0; k < column.slices.size(); ++k) {
    tally.outsideOfSlice[k] += isOutside(column.slices[k]) ? 1 : 0;
  }
  const bool outside = isOutside(column);
  tally.outside += outside ? 1 : 0;
  if (run.signs && !tally.signs.settled()) {
    thread_local std::vector<SliceReading> readings;
    readingsOf(column, ValueSense::elevation, readings);
    tally.signs.add(readings);
  }
  return outside;
}

// The records one by one onto out, as the writer would write them alone:
// a run too small to gain from threads.
RecordTally writeInTurn(LogWriter& writer, std::ostream& out, const Borehole& borehole,
                        const RecordRun& run) {
  RecordTally tally;
  LocationColumn column;
  for (std::size_t i = run.first; i < run.first + run.count && out; ++i) {
    borehole.columnAt(run.locationAt(i), column);
    writer.write(run.siteAt(i), column);
    if (tallyColumn(run, column, tally) && tally.outside <= run.said) run.sayOutside(i);
  }
  return tally;
}

}  // namespace

void RecordTally::add(const RecordTally& other) {
  outside += other.outside;
  outsideOfSlice.resize(std::max(outsideOfSlice.size(), other.outsideOfSlice.size()));
  for (std::size_t k = 0; k < other.outsideOfSlice.size(); ++k) {
    outsideOfSlice[k] += other.outsideOfSlice[k];
  }
  signs.add(other.signs);
}

RecordTally writeRecords(LogWriter& writer, std::ostream& out, const Borehole& borehole,
                         const RecordRun& run) {
  // A run of few records is made on the calling thread, straight onto the
  // stream: threads of their own and blocks held for them would cost it
  // more than they save.
  const std::size_t rows = run.count * std::max<std::size_t>(borehole.slices.size(), 1);
  const unsigned threads = recordThreads();
  if (threads == 1 || rows < (std::size_t{1} << 16)) return writeInTurn(writer, out, borehole, run);
  std::vector<Slot> slots(slotCount(threads));
  RecordTally tally;
  std::size_t said = 0;
  auto fill = [&](const Block& block) {
    Slot& slot = slots[block.slot];
    slot.sink.text.clear();
    slot.outside.clear();
    slot.tally = RecordTally();
    std::ostream text(&slot.sink);
    thread_local LocationColumn column;
    for (std::size_t i = run.first + block.first; i < run.first + block.last; ++i) {
      borehole.columnAt(run.locationAt(i), column);
      writer.record(i, run.siteAt(i), column, text);
      if (tallyColumn(run, column, slot.tally) && slot.tally.outside <= run.said) {
        slot.outside.push_back(i);
      }
    }
  };
  auto hand = [&](const Block& block) {
    Slot& slot = slots[block.slot];
    for (const std::size_t i : slot.outside) {
      if (said++ < run.said) run.sayOutside(i);
    }
    tally.add(slot.tally);
    out.write(slot.sink.text.data(), static_cast<std::streamsize>(slot.sink.text.size()));
    writer.wrote(block.last - block.first);
    return static_cast<bool>(out);
  };
  orderedBlocks(run.count, blockSizeFor(borehole.slices.size()), threads, fill, hand);
  return tally;
}

}  // namespace borehole
