#include "grid/surfer_text/scan/value_scan.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "grid/surfer_text/scan/chunk_reader.h"
#include "grid/surfer_text/scan/chunk_tally.h"
#include "grid/surfer_text/fields.h"

namespace borehole {
namespace {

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

std::size_t maxSeparators(const ScanOptions& options) {
  return std::max<std::size_t>(options.maxSeparatorBytes, 1);
}

class Scan {
public:
  Scan(GridFile& file, ReadBuffers& buffers, const ValueSection& section,
       const ScanOptions& options, const std::vector<int32_t>& nodes, NodeValue* out,
       int32_t* lines)
      // A chunk no larger than the longest field or run of separators: one
      // that lies inside a chunk is never too long, so only those that cross
      // chunks are measured.
      : file_(file), buffers_(buffers), options_(options),
        reader_(file, section.offset, section.byteBefore, section.prefix,
                std::clamp<std::size_t>(options.chunkBytes, 1,
                                        std::min(kMaxFieldBytes, maxSeparators(options)))),
        chain_(section, nodes, out, lines, maxSeparators(options)) {}

  void run();
  ExtraValues extra() const { return chain_.extra(); }

private:
  int threadCount() const;
  void guarded(int slot);
  void work(int slot);

  GridFile& file_;
  ReadBuffers& buffers_;
  const ScanOptions& options_;
  ChunkReader reader_;
  ValueChain chain_;

  std::atomic<uint64_t> claimed_{0};   // the chunks handed out
  std::atomic<int64_t> bytesRead_{0};
  std::mutex mutex_;                   // guards what follows, and chain_'s take
  std::condition_variable turn_;
  uint64_t next_ = 0;                  // the chunk whose turn it is
  bool stopped_ = false;               // the chain has ended, or failed
  std::exception_ptr error_;
};

void Scan::run() {
  std::thread helper;
  if (threadCount() == 2) {
    try {
      helper = std::thread([this] { guarded(1); });
    } catch (const std::system_error&) {
      // One thread reads it all.
    }
  }
  guarded(0);
  if (helper.joinable()) helper.join();
  if (error_) std::rethrow_exception(error_);
  if (buffers_.progress) buffers_.progress(bytesRead_.load());
}

// A thread's work, whose failure (the room for its buffer, say) stops the
// other's too.
void Scan::guarded(int slot) {
  try {
    work(slot);
  } catch (...) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!error_) error_ = std::current_exception();
    stopped_ = true;
    turn_.notify_all();
  }
}

int Scan::threadCount() const {
  if (!reader_.atOffsets()) return 1;
  if (options_.threads > 0) return std::min(options_.threads, 2);
  return file_.size() - reader_.start() >= options_.parallelMinBytes ? 2 : 1;
}

// Takes chunks until the chain needs no more: reads and counts one, waits
// for its turn, hands it to the chain, and converts its wanted fields.
void Scan::work(int slot) {
  // The chunk's bytes, then its marks: one buffer kept from grid to grid.
  constexpr std::size_t align = alignof(FieldScanState);
  const std::size_t textBytes = (reader_.bufferBytes() + align - 1) / align * align;
  const std::size_t marks = markRoom(reader_.chunkBytes());
  char* const buffer = buffers_.get(slot, textBytes + marks * sizeof(FieldScanState));
  ChunkTally tally;
  tally.marks = reinterpret_cast<FieldScanState*>(buffer + textBytes);
  std::uninitialized_default_construct_n(tally.marks, marks);
  std::unique_ptr<ProgressTicker> progress;
  if (slot == 0 && buffers_.progress) {
    progress = std::make_unique<ProgressTicker>(buffers_.progress, bytesRead_);
  }
  for (;;) {
    const uint64_t index = claimed_.fetch_add(1);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopped_) return;
    }
    ChunkText chunk;
    std::exception_ptr readError;
    try {
      chunk = reader_.read(index, buffer);
      bytesRead_ += static_cast<int64_t>(chunk.size);
      tallyChunk(chunk, tally);
    } catch (...) {
      readError = std::current_exception();
    }
    ChunkShare share;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      turn_.wait(lock, [&] { return next_ == index || stopped_; });
      if (stopped_) return;
      try {
        // Past the last value, a chunk that cannot be read ends the count.
        if (readError && !chain_.counting()) std::rethrow_exception(readError);
        if (readError) {
          chain_.stopCounting();
        } else {
          share = chain_.take(chunk, tally);
        }
        stopped_ = chain_.ended();
      } catch (...) {
        error_ = std::current_exception();
        stopped_ = true;
      }
      ++next_;
      turn_.notify_all();
      if (error_) return;
    }
    chain_.convert(chunk, tally, share);
    if (progress) progress->tick();
  }
}

}  // namespace

ExtraValues scanValues(GridFile& file, ReadBuffers& buffers, const ValueSection& section,
                       const ScanOptions& options, const std::vector<int32_t>& nodes,
                       std::vector<NodeValue>& out, std::vector<int32_t>& lines) {
  out.assign(nodes.size(), NodeValue{});
  lines.assign(nodes.size(), 0);
  Scan scan(file, buffers, section, options, nodes, out.data(), lines.data());
  scan.run();
  return scan.extra();
}

}  // namespace borehole
