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

std::size_t slotCount(unsigned threads) { return 2 * static_cast<std::size_t>(threads); }

unsigned recordThreads() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  const int cores = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0
                        ? CPU_COUNT(&allowed)
                        : static_cast<int>(std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::clamp(cores, 1, 16));
}

std::thread startThread(std::function<void()> work) { return std::thread(std::move(work)); }

namespace {

Block blockAt(std::size_t index, std::size_t count, std::size_t blockSize, std::size_t slots) {
  const std::size_t first = index * blockSize;
  return {index % slots, first, std::min(count, first + blockSize)};
}

void inTurn(std::size_t count, std::size_t blockSize, std::size_t slots,
            const std::function<void(const Block&)>& fill,
            const std::function<bool(const Block&)>& hand) {
  const std::size_t blocks = (count + blockSize - 1) / blockSize;
  for (std::size_t b = 0; b < blocks; ++b) {
    const Block block = blockAt(b, count, blockSize, slots);
    fill(block);
    if (!hand(block)) return;
  }
}

}  // namespace

void orderedBlocks(std::size_t count, std::size_t blockSize, unsigned threads,
                   const std::function<void(const Block&)>& fill,
                   const std::function<bool(const Block&)>& hand, const StartThread& start) {
  const std::size_t blocks = (count + blockSize - 1) / blockSize;
  const std::size_t slots = slotCount(threads);
  if (threads <= 1 || blocks <= 1) return inTurn(count, blockSize, slots, fill, hand);
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t next = 0;     // the next block to be filled
  std::size_t handed = 0;   // the blocks handed on so far
  std::vector<char> filled(blocks, 0);
  bool stop = false;
  std::exception_ptr failure;

  auto work = [&]() {
    for (;;) {
      std::size_t b;
      {
        std::unique_lock<std::mutex> lock(mutex);
        // A block waits for its slot: the block slots before it is handed
        // on first.
        changed.wait(lock, [&] { return stop || next >= blocks || next < handed + slots; });
        if (stop || next >= blocks) return;
        b = next++;
      }
      try {
        fill(blockAt(b, count, blockSize, slots));
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!failure) failure = std::current_exception();
        stop = true;
        changed.notify_all();
        return;
      }
      std::lock_guard<std::mutex> lock(mutex);
      filled[b] = 1;
      changed.notify_all();
    }
  };
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    try {
      workers.push_back(start(work));
    } catch (const std::system_error&) {
      // Under a limit of processes: the threads started do the work.
      break;
    }
  }
  if (workers.empty()) return inTurn(count, blockSize, slots, fill, hand);
  try {
    for (std::size_t b = 0; b < blocks; ++b) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return stop || filled[b] != 0; });
        if (stop) break;
      }
      const bool more = hand(blockAt(b, count, blockSize, slots));
      std::lock_guard<std::mutex> lock(mutex);
      handed = b + 1;
      if (!more) stop = true;
      changed.notify_all();
      if (!more) break;
    }
  } catch (...) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!failure) failure = std::current_exception();
    stop = true;
    changed.notify_all();
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    stop = true;
    changed.notify_all();
  }
  for (std::thread& w : workers) w.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace borehole
