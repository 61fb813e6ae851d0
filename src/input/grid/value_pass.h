// One pass over the value fields of a text grid, from some offset on: it
// counts fields through a window, converts the wanted ones, and stops where
// asked. The streaming reader runs one pass, or two on two threads and a
// few short ones to resolve the second (value_scan.h).
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "input/grid/field_scan.h"
#include "input/grid/grid_file.h"
#include "input/grid/grid_source.h"

namespace borehole {

// The text where a pass starts.
struct PassStart {
  int64_t offset = 0;      // the first byte of the pass
  uint64_t fields = 0;     // the fields that start before it
  uint64_t lineEnds = 0;   // the LFs before it
  // At the value section's start (readBefore false), what the header left:
  // the byte before (nothing separates it from the first value) and
  // whether a field ends there. Elsewhere the pass reads that byte again.
  bool readBefore = false;
  char byteBefore = 0;
};

// Calls a progress hook with the bytes read so far, no more than ten times
// a second.
class ProgressTicker {
public:
  ProgressTicker(const std::function<void(int64_t)>& hook, const std::atomic<int64_t>& bytes)
      : hook_(hook), bytes_(bytes), last_(std::chrono::steady_clock::now()) {}
  void tick() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    hook_(bytes_.load(std::memory_order_relaxed));
  }

private:
  const std::function<void(int64_t)>& hook_;
  const std::atomic<int64_t>& bytes_;
  std::chrono::steady_clock::time_point last_;
};

// What a pass converts and where it stops.
struct PassPlan {
  const int32_t* wanted = nullptr;   // field indices, ascending
  std::size_t wantedCount = 0;
  NodeValue* out = nullptr;          // one per wanted field
  int32_t* lines = nullptr;          // the line of each
  uint64_t lastField = UINT64_MAX;   // the pass ends after this field's end
  int64_t stopOffset = INT64_MAX;    // it counts no field that starts at or after this offset
  int64_t checkpointBytes = 0;       // > 0: counts recorded every this many bytes
  std::atomic<bool>* cancel = nullptr;        // set by another thread: stop
  std::atomic<int64_t>* bytesRead = nullptr;  // adds the bytes it reads
  ProgressTicker* progress = nullptr;         // ticked after each read
};

enum class PassEnd {
  lastField,   // the last field asked for has ended
  text,        // the text ended: the file's end
  tab,         // the text ended at a TAB
  stopOffset,  // stopOffset reached (and the field across it read to its end)
  longField,   // a field longer than kMaxFieldBytes
  cancelled,
};

struct PassResult {
  PassEnd end = PassEnd::text;
  uint64_t fields = 0;    // the fields counted, those before the start included
  uint64_t lineEnds = 0;  // the LFs up to the end
  char lastByte = 0;      // the byte before the end of the text (text, tab)
  int64_t at = -1;        // the TAB's offset (tab), the field's start (longField)
  uint64_t atField = 0;     // the long field's index
  uint64_t atLineEnds = 0;  // the LFs before the TAB or the long field
};

// The counts at every checkpointBytes from the start: fields and LFs
// since the checkpoint before.
struct Checkpoint {
  uint32_t fields;
  uint32_t lineEnds;
};

class ValuePass {
public:
  // Reads file through buffer (TextWindow::kSlack bytes beyond chunk), at
  // offsets when the file is regular, else in sequence after prefix.
  ValuePass(GridFile& file, char* buffer, std::size_t chunk, const std::string& prefix = {});

  // Runs the pass. Throws InputError when the file cannot be read.
  PassResult run(const PassStart& start, const PassPlan& plan);

  // The counts recorded when plan.checkpointBytes > 0.
  const std::vector<Checkpoint>& checkpoints() const { return checkpoints_; }

private:
  class Run;

  GridFile& file_;
  char* buffer_;
  std::size_t chunk_;
  std::string prefix_;
  std::vector<Checkpoint> checkpoints_;
};

}  // namespace borehole
