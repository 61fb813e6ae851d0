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

// One block's records and what they saw.
struct RecordBlocks::Slot {
  StringSink sink;
  std::vector<std::size_t> outside;  // of the block's locations, the first said
  RecordTally tally;
};

RecordBlocks::RecordBlocks() : RecordBlocks(recordThreads()) {}

RecordBlocks::RecordBlocks(unsigned threads, StartThread start)
    : threads_(std::max(threads, 1u)),
      pool_(threads_, std::move(start)),
      slots_(pool_.slots()) {}

RecordBlocks::~RecordBlocks() = default;

std::size_t RecordBlocks::blockSites() const {
  // A slot's share of the bytes held, at least 64 KiB, over the bytes of a
  // location so far (a block of 64 before any is known).
  const std::size_t share = std::max<std::size_t>(kHeldBytes / slots_.size(), 64 << 10);
  if (sites_ == 0 || bytes_ == 0) return 64;
  const std::size_t perSite = (bytes_ + sites_ - 1) / sites_;
  return std::max<std::size_t>(1, share / perSite);
}

std::size_t RecordBlocks::heldBytes() const {
  std::size_t held = 0;
  for (const Slot& slot : slots_) held += slot.sink.text.capacity();
  return held;
}

RecordTally RecordBlocks::write(LogWriter& writer, std::ostream& out, const Borehole& borehole,
                                const RecordRun& run) {
  // A run of few records is made on the calling thread, straight onto the
  // stream: threads of their own and blocks held for them would cost it
  // more than they save.
  const std::size_t rows = run.count * std::max<std::size_t>(borehole.slices.size(), 1);
  if (threads_ == 1 || rows < (std::size_t{1} << 16)) {
    return writeInTurn(writer, out, borehole, run);
  }
  if (sites_ == 0) {
    // The first location's records, made once aside, tell the bytes a
    // location takes before the first block is sized.
    StringSink probe;
    std::ostream text(&probe);
    LocationColumn column;
    borehole.columnAt(run.locationAt(run.first), column);
    writer.record(run.first, run.siteAt(run.first), column, text);
    bytes_ = probe.text.size();
    sites_ = 1;
  }
  const std::size_t blockSize = blockSites();
  // Room for a block's text from its first fill, a quarter to spare, so
  // that no slot grows to twice its share.
  const std::size_t room = blockSize * ((bytes_ + sites_ - 1) / sites_) * 5 / 4;
  RecordTally tally;
  std::size_t said = 0;
  auto fill = [&](const Block& block) {
    Slot& slot = slots_[block.slot];
    slot.sink.text.clear();
    if (slot.sink.text.capacity() < room) slot.sink.text.reserve(room);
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
    Slot& slot = slots_[block.slot];
    for (const std::size_t i : slot.outside) {
      if (said++ < run.said) run.sayOutside(i);
    }
    tally.add(slot.tally);
    out.write(slot.sink.text.data(), static_cast<std::streamsize>(slot.sink.text.size()));
    writer.wrote(block.last - block.first);
    bytes_ += slot.sink.text.size();
    sites_ += block.last - block.first;
    return static_cast<bool>(out);
  };
  pool_.run(run.count, blockSize, fill, hand);
  return tally;
}

RecordTally writeRecords(LogWriter& writer, std::ostream& out, const Borehole& borehole,
                         const RecordRun& run) {
  RecordBlocks blocks;
  return blocks.write(writer, out, borehole, run);
}

}  // namespace borehole
