// Work on every core whose results come out in order: items are taken in
// consecutive blocks, each block filled on one of a few threads, and the
// blocks handed on one by one on the calling thread, first block first.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace borehole {

// Items first ... last - 1 of one block, and the slot that holds what it
// makes (0 ... slotCount - 1).
struct Block {
  std::size_t slot = 0;
  std::size_t first = 0, last = 0;
};

// How many slots orderedBlocks uses with threads threads: a block fills a
// slot while earlier ones wait for their turn to be handed on.
std::size_t slotCount(unsigned threads);

// The threads a run of records uses: the cores the process may run on (its
// affinity, as taskset sets it, not the machine's count), at least one and
// at most 16.
unsigned recordThreads();

// Starts a thread that runs work. The system may refuse it (a limit of
// processes reached), and then it throws std::system_error.
using StartThread = std::function<std::thread(std::function<void()> work)>;
std::thread startThread(std::function<void()> work);

// Threads kept for runs of ordered blocks, one run after another: the
// threads are started by the first run that needs them and kept until the
// pool is destroyed, so that a list taken in parts starts them once.
class OrderedBlocks {
public:
  // Up to threads (>= 1) threads, each started by start.
  explicit OrderedBlocks(unsigned threads, StartThread start = startThread);
  ~OrderedBlocks();
  OrderedBlocks(const OrderedBlocks&) = delete;
  OrderedBlocks& operator=(const OrderedBlocks&) = delete;

  // The slots a run fills: slotCount of the threads asked for.
  std::size_t slots() const;

  // Runs fill(block) for the blocks of up to blockSize (>= 1) of count
  // items, on the pool's threads, and hand(block) for each block in order
  // on the calling thread, once it is filled. A slot is not filled again
  // before its block has been handed on, so fill may keep its results in
  // the slot. When hand returns false no later block is handed on (and
  // the rest are not filled). With one thread, or a single block,
  // everything runs on the calling thread. Threads the system refuses to
  // start are done without: the run goes on with those started, or on the
  // calling thread when none is. An exception thrown by fill or hand ends
  // the run and is thrown again here, once no thread is filling a block.
  void run(std::size_t count, std::size_t blockSize,
           const std::function<void(const Block&)>& fill,
           const std::function<bool(const Block&)>& hand);

private:
  struct State;
  void startWorkers();

  unsigned threads_;
  StartThread start_;
  bool started_ = false;
  std::unique_ptr<State> state_;
  std::vector<std::thread> workers_;
};

// One run of OrderedBlocks on a pool of its own.
void orderedBlocks(std::size_t count, std::size_t blockSize, unsigned threads,
                   const std::function<void(const Block&)>& fill,
                   const std::function<bool(const Block&)>& hand,
                   const StartThread& start = startThread);

}  // namespace borehole
