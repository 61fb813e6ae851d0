/*
 * Runs a fill step over consecutive blocks of items on worker threads while the calling thread
 * hands the filled blocks on strictly in order. run publishes each run's parameters into the
 * shared State under its mutex. The workers in State::work claim blocks in index order and mark
 * them filled, while run waits on the same condition variable for each block in turn before
 * calling hand. Slots are reused round-robin, so a block is filled only after the block sharing
 * its slot has been handed on.
 */
#include "core/ordered_blocks.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace borehole {

// Twice the threads: 4 threads give 8 slots, so up to 8 blocks, from the one next to be handed on,
// may be filled at a time.
std::size_t slotCount(unsigned threads) { return 2 * static_cast<std::size_t>(threads); }

unsigned recordThreads() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // Falls back to hardware_concurrency when the affinity cannot be read; that may report 0, which
  // the clamp raises to 1.
  const int cores = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0
                        ? CPU_COUNT(&allowed)
                        : static_cast<int>(std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::clamp(cores, 1, 16));
}

std::thread startThread(std::function<void()> work) { return std::thread(std::move(work)); }

namespace {

// The slot goes round: with 8 slots, block 9 uses slot 1. The last block is cut at count, so 10
// items in blocks of 4 give 0-4, 4-8 and 8-10.
Block blockAt(std::size_t index, std::size_t count, std::size_t blockSize, std::size_t slots) {
  const std::size_t first = index * blockSize;
  return {index % slots, first, std::min(count, first + blockSize)};
}

void inTurn(std::size_t count, std::size_t blockSize, std::size_t slots,
            const std::function<void(const Block&)>& fill,
            const std::function<bool(const Block&)>& hand) {
  // Rounded up so a partial last block counts; count 0 gives no block, and neither fill nor hand
  // is called.
  const std::size_t blocks = (count + blockSize - 1) / blockSize;
  for (std::size_t b = 0; b < blocks; ++b) {
    const Block block = blockAt(b, count, blockSize, slots);
    fill(block);
    if (!hand(block)) return;
  }
}

}  // namespace

// What the pool's threads share: the run at hand, under mutex. A thread
// takes the next block whose slot is free, fills it, and marks it filled;
// busy counts the threads inside a fill, so that a run ends only once
// none is.
struct OrderedBlocks::State {
  std::mutex mutex;
  std::condition_variable changed;
  bool quit = false;
  const std::function<void(const Block&)>* fill = nullptr;
  std::size_t count = 0, blockSize = 1, blocks = 0, slots = 0;
  std::size_t next = 0;    // the next block to be filled
  std::size_t handed = 0;  // the blocks handed on so far
  std::vector<char> filled;
  bool stop = true;
  std::exception_ptr failure;
  unsigned busy = 0;

  // Only the first failure is kept; stop keeps idle threads from claiming more blocks and ends
  // run's wait for the next one.
  void fail(std::exception_ptr e) {
    if (!failure) failure = std::move(e);
    stop = true;
    changed.notify_all();
  }

  void work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      // A block waits for its slot: the block slots before it is handed on
      // first.
      changed.wait(lock, [&] { return quit || (!stop && next < blocks && next < handed + slots); });
      if (quit) return;
      // Blocks are claimed in index order under the lock, so each one is filled by exactly one
      // thread.
      const std::size_t b = next++;
      const Block block = blockAt(b, count, blockSize, slots);
      const std::function<void(const Block&)>& f = *fill;
      // busy is raised before the lock is released, so run cannot see zero while this fill is
      // under way.
      ++busy;
      // The fill runs unlocked, letting other threads claim and fill blocks at the same time.
      lock.unlock();
      std::exception_ptr failed;
      try {
        f(block);
      } catch (...) {
        failed = std::current_exception();
      }
      lock.lock();
      --busy;
      if (failed) {
        fail(failed);
      } else {
        // A failed block is never marked filled; run's wait for it ends on stop instead.
        filled[b] = 1;
      }
      changed.notify_all();
    }
  }
};

OrderedBlocks::OrderedBlocks(unsigned threads, StartThread start)
    : threads_(std::max(threads, 1u)), start_(std::move(start)), state_(new State) {}

OrderedBlocks::~OrderedBlocks() {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->quit = true;
    state_->changed.notify_all();
  }
  for (std::thread& w : workers_) w.join();
}

std::size_t OrderedBlocks::slots() const { return slotCount(threads_); }

void OrderedBlocks::startWorkers() {
  // Set before trying, so threads the system refuses are not asked for again in a later run.
  started_ = true;
  for (unsigned t = 0; t < threads_; ++t) {
    try {
      // The thread holds a plain pointer to State, which the destructor keeps alive until it has
      // joined every thread.
      workers_.push_back(start_([state = state_.get()] { state->work(); }));
    } catch (const std::system_error&) {
      // Under a limit of processes: the threads started do the work.
      break;
    }
  }
}

void OrderedBlocks::run(std::size_t count, std::size_t blockSize,
                        const std::function<void(const Block&)>& fill,
                        const std::function<bool(const Block&)>& hand) {
  const std::size_t blocks = (count + blockSize - 1) / blockSize;
  const std::size_t slots = slotCount(threads_);
  // With one thread or at most one block, the pool's threads are neither started nor used.
  if (threads_ <= 1 || blocks <= 1) return inTurn(count, blockSize, slots, fill, hand);
  if (!started_) startWorkers();
  if (workers_.empty()) return inTurn(count, blockSize, slots, fill, hand);
  State& s = *state_;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.fill = &fill;
    s.count = count;
    s.blockSize = blockSize;
    s.blocks = blocks;
    s.slots = slots;
    s.next = 0;
    s.handed = 0;
    // filled, failure, next and handed are reset for each run, so the slot window starts again at
    // block 0.
    s.filled.assign(blocks, 0);
    s.failure = nullptr;
    s.stop = false;
    s.changed.notify_all();
  }
  try {
    for (std::size_t b = 0; b < blocks; ++b) {
      {
        std::unique_lock<std::mutex> lock(s.mutex);
        // Waits for block b itself, whichever thread fills it; a later block finishing first does
        // not end the wait.
        s.changed.wait(lock, [&] { return s.stop || s.filled[b] != 0; });
        if (s.stop) break;
      }
      // hand runs without the lock, so the threads go on filling other slots while it works.
      const bool more = hand(blockAt(b, count, blockSize, slots));
      std::lock_guard<std::mutex> lock(s.mutex);
      // Raising handed frees slot b % slots for block b + slots.
      s.handed = b + 1;
      if (!more) s.stop = true;
      s.changed.notify_all();
      if (!more) break;
    }
  } catch (...) {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.fail(std::current_exception());
  }
  std::exception_ptr failure;
  {
    // The run's fill and slots are the caller's: no thread may be in a
    // fill once it returns.
    std::unique_lock<std::mutex> lock(s.mutex);
    s.stop = true;
    s.changed.notify_all();
    s.changed.wait(lock, [&] { return s.busy == 0; });
    s.fill = nullptr;
    failure = s.failure;
    s.failure = nullptr;
  }
  if (failure) std::rethrow_exception(failure);
}

void orderedBlocks(std::size_t count, std::size_t blockSize, unsigned threads,
                   const std::function<void(const Block&)>& fill,
                   const std::function<bool(const Block&)>& hand, const StartThread& start) {
  OrderedBlocks pool(threads, start);
  pool.run(count, blockSize, fill, hand);
}

}  // namespace borehole
