#include "input/grid/value_pass.h"

#include "input/grid/text_fields.h"
#include "input/grid/text_window.h"

namespace borehole {

// One run of a pass: the window, the counts, and the field being followed
// to its end (a wanted one, or one that a window's end cuts).
class ValuePass::Run {
public:
  Run(ValuePass& pass, const PassStart& start, const PassPlan& plan);
  PassResult go();

private:
  struct OpenField {
    bool active = false;
    bool located = false;  // stopped at by the count, not found behind a window's end
    int64_t start = -1;    // -1: it starts before the pass
    uint64_t index = 0;
    long slot = -1;        // its place in plan.wanted, -1 when not wanted
    uint64_t lineEnds = 0;  // the LFs before it
    std::string bytes;     // a wanted field's bytes before the window
  };

  const char* data() const { return window_.data(); }
  int64_t offsetOf(std::size_t pos) const { return window_.base() + static_cast<int64_t>(pos); }
  // Bytes up to here are counted; the last one waits for the byte after it.
  std::size_t limit() const { return window_.final() ? window_.size() : window_.size() - 1; }
  uint64_t until() const;
  std::size_t pieceEnd(std::size_t lim) const;

  void openAt();
  void openBehind();
  bool follow();
  void convert(std::size_t end);
  bool refill();
  void countRead();
  void passCheckpoints(int64_t upTo);
  PassResult finish(PassEnd end) const;

  ValuePass& pass_;
  const PassPlan& plan_;
  TextWindow window_;
  std::size_t pos_ = 0;
  FieldScanState state_;
  char lastByte_ = 0;
  int64_t passStart_;
  bool startSeparated_ = true;  // whether the byte before the pass separates
  std::size_t nextWanted_ = 0;
  OpenField open_;
  bool ended_ = false;
  PassResult result_;
  int64_t nextCheckpoint_ = INT64_MAX;
  uint64_t checkpointFields_ = 0, checkpointLines_ = 0;
  int64_t counted_ = 0;  // of the window's bytes read, those added to plan.bytesRead
};

ValuePass::ValuePass(GridFile& file, char* buffer, std::size_t chunk, const std::string& prefix)
    : file_(file), buffer_(buffer), chunk_(chunk), prefix_(prefix) {}

PassResult ValuePass::run(const PassStart& start, const PassPlan& plan) {
  checkpoints_.clear();
  Run run(*this, start, plan);
  return run.go();
}

ValuePass::Run::Run(ValuePass& pass, const PassStart& start, const PassPlan& plan)
    : pass_(pass),
      plan_(plan),
      window_(pass.file_, pass.buffer_, pass.chunk_,
              pass.file_.regular() ? start.offset - (start.readBefore ? 1 : 0) : -1,
              pass.prefix_),
      passStart_(start.offset) {
  state_.fields = start.fields;
  state_.lineEnds = start.lineEnds;
  lastByte_ = start.byteBefore;
  if (start.readBefore) {
    // The byte before and the one after it tell whether a field ends there.
    while (!window_.final() && window_.size() < 2) window_.advance(0);
    if (window_.size() > 0) {
      state_.prevSeparator = separatesFields(data()[0], data()[1]);
      lastByte_ = data()[0];
      pos_ = 1;
    }
  }
  startSeparated_ = state_.prevSeparator;
  countRead();
  if (plan.checkpointBytes > 0) nextCheckpoint_ = passStart_ + plan.checkpointBytes;
}

PassResult ValuePass::Run::go() {
  for (;;) {
    if (open_.active) {
      if (!follow()) {
        if (!refill()) return finish(PassEnd::cancelled);
        continue;
      }
      if (ended_) return result_;
    }
    if (offsetOf(pos_) >= plan_.stopOffset) return finish(PassEnd::stopOffset);
    const std::size_t lim = limit();
    const std::size_t end = pieceEnd(lim);
    const ScanStop stop = scanFields(data() + pos_, end - pos_, state_, until());
    if (stop.kind == ScanStopKind::field) {
      pos_ += stop.offset;
      openAt();
      continue;
    }
    if (stop.kind == ScanStopKind::tab) {
      pos_ += stop.offset;
      return finish(PassEnd::tab);
    }
    pos_ = end;
    passCheckpoints(offsetOf(pos_));
    if (offsetOf(pos_) >= plan_.stopOffset) {
      // The field across the stop is this pass's: read it to its end.
      if (!state_.prevSeparator) openBehind();
      continue;
    }
    if (pos_ < lim) continue;  // a checkpoint
    if (window_.final()) return finish(PassEnd::text);
    if (!state_.prevSeparator) {
      openBehind();
    } else if (!refill()) {
      return finish(PassEnd::cancelled);
    }
  }
}

uint64_t ValuePass::Run::until() const {
  uint64_t next = plan_.lastField;
  if (nextWanted_ < plan_.wantedCount) {
    const auto wanted = static_cast<uint64_t>(plan_.wanted[nextWanted_]);
    if (wanted < next) next = wanted;
  }
  return next;
}

std::size_t ValuePass::Run::pieceEnd(std::size_t lim) const {
  std::size_t end = lim;
  for (const int64_t stop : {plan_.stopOffset, nextCheckpoint_}) {
    if (stop - window_.base() < static_cast<int64_t>(end)) {
      end = static_cast<std::size_t>(stop - window_.base());
    }
  }
  return end;
}

// The count stopped at a field start, at pos_.
void ValuePass::Run::openAt() {
  open_.active = true;
  open_.located = true;
  open_.start = offsetOf(pos_);
  open_.index = state_.fields - 1;
  open_.slot = -1;
  if (nextWanted_ < plan_.wantedCount &&
      static_cast<uint64_t>(plan_.wanted[nextWanted_]) == open_.index) {
    open_.slot = static_cast<long>(nextWanted_++);
  }
  open_.lineEnds = state_.lineEnds;
  open_.bytes.clear();
}

// The count ended inside a field, at pos_: find where it starts, for its
// length.
void ValuePass::Run::openBehind() {
  const char* d = data();
  const std::size_t floor =
      passStart_ > window_.base() ? static_cast<std::size_t>(passStart_ - window_.base()) : 0;
  std::size_t q = pos_;
  while (q > floor && !separatesFields(d[q - 1], d[q])) --q;
  const bool known = q > floor || (passStart_ >= window_.base() && startSeparated_);
  open_.active = true;
  open_.located = false;
  open_.start = known ? offsetOf(q) : -1;
  open_.index = state_.fields - 1;
  open_.slot = -1;
  open_.lineEnds = state_.lineEnds;
  open_.bytes.clear();
}

// Reads the open field on; true when it has ended (or the pass has).
bool ValuePass::Run::follow() {
  const std::size_t lim = limit();
  const char* d = data();
  const auto end = static_cast<std::size_t>(fieldEnd(d + pos_, d + lim) - d);
  const bool closed = end < lim || window_.final();
  if (open_.start >= 0 && offsetOf(end) - open_.start > static_cast<int64_t>(kMaxFieldBytes)) {
    result_ = finish(PassEnd::longField);
    result_.at = open_.start;
    result_.atField = open_.index;
    result_.atLineEnds = open_.lineEnds;
    ended_ = true;
    return true;
  }
  if (!closed) {
    if (open_.slot >= 0) open_.bytes.append(d + pos_, end - pos_);
    pos_ = end;
    return false;
  }
  if (open_.slot >= 0) convert(end);
  pos_ = end;
  open_.active = false;
  passCheckpoints(offsetOf(pos_));
  if (open_.located && open_.index == plan_.lastField) {
    result_ = finish(PassEnd::lastField);
    ended_ = true;
  }
  return true;
}

// The wanted field that ends at end, by the number rule.
void ValuePass::Run::convert(std::size_t end) {
  const char* d = data();
  FieldValue value;
  if (open_.bytes.empty()) {
    value = fieldValue(d + (open_.start - window_.base()), d + end);
  } else {
    open_.bytes.append(d + pos_, end - pos_);
    value = fieldValue(open_.bytes.data(), open_.bytes.data() + open_.bytes.size());
  }
  const auto slot = static_cast<std::size_t>(open_.slot);
  plan_.out[slot] = {value.value, value.number, open_.start};
  plan_.lines[slot] = lineNumber(open_.lineEnds);
}

bool ValuePass::Run::refill() {
  if (plan_.cancel && plan_.cancel->load(std::memory_order_relaxed)) return false;
  const std::size_t lim = limit();
  if (lim > 0) lastByte_ = data()[lim - 1];
  window_.advance(lim);
  countRead();
  if (plan_.progress) plan_.progress->tick();
  pos_ = 0;
  return true;
}

void ValuePass::Run::countRead() {
  if (plan_.bytesRead) *plan_.bytesRead += window_.bytesRead() - counted_;
  counted_ = window_.bytesRead();
}

void ValuePass::Run::passCheckpoints(int64_t upTo) {
  while (nextCheckpoint_ <= upTo) {
    pass_.checkpoints_.push_back({static_cast<uint32_t>(state_.fields - checkpointFields_),
                                  static_cast<uint32_t>(state_.lineEnds - checkpointLines_)});
    checkpointFields_ = state_.fields;
    checkpointLines_ = state_.lineEnds;
    nextCheckpoint_ += plan_.checkpointBytes;
  }
}

PassResult ValuePass::Run::finish(PassEnd end) const {
  PassResult result;
  result.end = end;
  result.fields = state_.fields;
  result.lineEnds = state_.lineEnds;
  result.lastByte = pos_ > 0 ? data()[pos_ - 1] : lastByte_;
  if (end == PassEnd::tab) {
    result.at = offsetOf(pos_);
    result.atLineEnds = state_.lineEnds;
  }
  return result;
}

}  // namespace borehole
