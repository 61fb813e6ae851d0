// Work on every core whose results come out in order: items are taken in
// consecutive blocks, each block filled on one of a few threads, and the
// blocks handed on one by one on the calling thread, first block first.
#pragma once

#include <cstddef>
#include <functional>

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

// The threads a run of records uses: the machine's cores, at least one.
unsigned recordThreads();

// Runs fill(block) for the blocks of up to blockSize (>= 1) of count items,
// on threads (>= 1) threads, and hand(block) for each block in order on the
// calling thread, once it is filled. A slot is not filled again before its
// block has been handed on, so fill may keep its results in the slot. When
// hand returns false no later block is handed on (and the rest are not
// filled). With one thread, or a single block, everything runs on the
// calling thread. An exception thrown by fill or hand ends the run and is
// thrown again here, once the threads have stopped.
void orderedBlocks(std::size_t count, std::size_t blockSize, unsigned threads,
                   const std::function<void(const Block&)>& fill,
                   const std::function<bool(const Block&)>& hand);

}  // namespace borehole
