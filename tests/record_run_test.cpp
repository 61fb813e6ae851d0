// Records made on every core come out as one thread writes them, and the
// blocks they are made in are handed on in order, each once.
#include "render/log/record_run.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/ordered_blocks.h"
#include "project/get_projectFile.h"

namespace borehole {
namespace {

// What orderedBlocks did: the blocks handed on, in the order handed, each
// with the mark its fill left in its slot.
struct Handed {
  std::vector<Block> blocks;
  std::vector<std::size_t> marks;
};

Handed runBlocks(std::size_t count, std::size_t size, unsigned threads,
                 std::size_t stopAfter = SIZE_MAX) {
  std::vector<std::size_t> slots(slotCount(threads), SIZE_MAX);
  Handed handed;
  orderedBlocks(
      count, size, threads,
      [&](const Block& b) { slots[b.slot] = b.first; },
      [&](const Block& b) {
        handed.blocks.push_back(b);
        handed.marks.push_back(slots[b.slot]);
        return handed.blocks.size() < stopAfter;
      });
  return handed;
}

TEST(OrderedBlocks, HandsEveryBlockOnOnceInOrderWithWhatItsFillLeft) {
  struct Case {
    std::size_t count, size;
    unsigned threads;
    std::size_t blocks;
  };
  const Case cases[] = {
      {0, 10, 2, 0},      // nothing to do
      {1, 10, 2, 1},      // a single block, on the calling thread
      {10, 10, 4, 1},     // exactly one block
      {11, 10, 2, 2},     // a short last block
      {1000, 7, 2, 143},  // many blocks through few slots
      {1000, 1, 3, 1000},
      {500, 3, 1, 167},   // one thread
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " by " + std::to_string(c.size) + " on " +
                 std::to_string(c.threads));
    const Handed h = runBlocks(c.count, c.size, c.threads);
    ASSERT_EQ(h.blocks.size(), c.blocks);
    std::size_t next = 0;
    for (std::size_t b = 0; b < h.blocks.size(); ++b) {
      EXPECT_EQ(h.blocks[b].first, next);
      EXPECT_EQ(h.blocks[b].last, std::min(c.count, next + c.size));
      // The slot still holds this block's fill: no later block took it.
      EXPECT_EQ(h.marks[b], next);
      next = h.blocks[b].last;
    }
    EXPECT_EQ(next, c.count);
  }
}

TEST(OrderedBlocks, StopsWhenABlockCannotBeHandedOn) {
  const Handed h = runBlocks(1000, 10, 2, 3);
  ASSERT_EQ(h.blocks.size(), 3u);
  EXPECT_EQ(h.blocks.back().first, 20u);
}

TEST(OrderedBlocks, AFailureOfAFillIsThrownOnceTheThreadsStop) {
  std::atomic<int> handed{0};
  EXPECT_THROW(orderedBlocks(
                   1000, 10, 2,
                   [](const Block& b) {
                     if (b.first == 500) throw std::runtime_error("fill");
                   },
                   [&](const Block&) { return ++handed > 0; }),
               std::runtime_error);
  // Blocks after the failed one are never handed on.
  EXPECT_LE(handed.load(), 50);
}

// Threads the system would not start (EAGAIN under a limit of processes)
// once ended the run with an uncaught std::system_error.
TEST(OrderedBlocks, GoesOnWithTheThreadsTheSystemStarts) {
  for (const unsigned started : {0u, 1u, 2u}) {
    SCOPED_TRACE(started);
    unsigned asked = 0;
    const StartThread start = [&](std::function<void()> work) {
      if (asked++ >= started) throw std::system_error(EAGAIN, std::generic_category());
      return std::thread(std::move(work));
    };
    std::vector<std::size_t> firsts;
    orderedBlocks(
        1000, 10, 4, [](const Block&) {},
        [&](const Block& b) {
          firsts.push_back(b.first);
          return true;
        },
        start);
    ASSERT_EQ(firsts.size(), 100u);
    for (std::size_t b = 0; b < firsts.size(); ++b) EXPECT_EQ(firsts[b], 10 * b);
  }
}

// The cores the process may use, not the machine's: under taskset -c 0,1 on
// eight cores it once started eight threads.
TEST(OrderedBlocks, TakesAsManyThreadsAsTheCoresItMayUse) {
  cpu_set_t before;
  ASSERT_EQ(::sched_getaffinity(0, sizeof before, &before), 0);
  int first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
  const unsigned threads = recordThreads();
  ASSERT_EQ(::sched_setaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(threads, 1u);
  EXPECT_EQ(recordThreads(), std::min(16u, static_cast<unsigned>(CPU_COUNT(&before))));
}

// A list taken in parts runs the same pool once a part: its threads were
// once started again for every part.
TEST(OrderedBlocks, StartsItsThreadsOnceForRunAfterRun) {
  unsigned started = 0;
  const StartThread start = [&](std::function<void()> work) {
    ++started;
    return std::thread(std::move(work));
  };
  OrderedBlocks pool(3, start);
  for (int part = 0; part < 4; ++part) {
    std::vector<std::size_t> firsts;
    pool.run(
        100 + part, 7, [](const Block&) {},
        [&](const Block& b) {
          firsts.push_back(b.first);
          return true;
        });
    ASSERT_EQ(firsts.size(), (100u + part + 6) / 7);
    for (std::size_t b = 0; b < firsts.size(); ++b) EXPECT_EQ(firsts[b], 7 * b);
  }
  EXPECT_EQ(started, 3u);
}

// Locations enough for many blocks on the two slices' 4 x 3 grids (X 0 ...
// 300, Y 0 ... 200), and for threads of their own; every 7th outside.
std::vector<Location> manyLocations() {
  std::vector<Location> at;
  for (int i = 0; i < 40000; ++i) {
    at.push_back(i % 7 == 3 ? Location{999, i * 0.01}
                            : Location{(i * 37) % 301 * 1.0, (i * 11) % 201 * 1.0});
  }
  return at;
}

TEST(RecordRun, WritesWhatOneThreadWritesInEveryFormat) {
  const Project project = loadProject("column.prj");
  const std::vector<Location> at = manyLocations();
  const std::vector<std::string> names = {"", "W1", "a, \"b\""};
  for (const LogFormat format :
       {LogFormat::table, LogFormat::csv, LogFormat::json, LogFormat::svg}) {
    for (const Method method : {Method::cell, Method::bilinear}) {
      SCOPED_TRACE(static_cast<int>(format) * 2 + static_cast<int>(method));
      const Borehole borehole = readBorehole(project, at, method);
      auto siteAt = [&](std::size_t i) { return NamedSite{names[i % 3], std::nullopt}; };
      std::ostringstream one, many;
      {
        const auto writer = makeLogWriter(format, one, project, {});
        writer->begin(at.size());
        for (std::size_t i = 0; i < at.size(); ++i) {
          writer->write(siteAt(i), borehole.columnAt(at[i]));
        }
        writer->end();
      }
      const auto writer = makeLogWriter(format, many, project, {});
      writer->begin(at.size());
      RecordRun run;
      run.count = at.size();
      run.locationAt = [&at](std::size_t i) { return at[i]; };
      run.siteAt = siteAt;
      std::vector<std::size_t> said;
      run.said = 5;
      run.sayOutside = [&said](std::size_t i) { said.push_back(i); };
      const RecordTally tally = writeRecords(*writer, many, borehole, run);
      writer->end();
      EXPECT_TRUE(one.str() == many.str());
      EXPECT_EQ(tally.outside, 5714u);  // i = 3, 10, ... 39994
      EXPECT_EQ(tally.outsideOfSlice, (std::vector<std::size_t>{5714, 5714}));
      EXPECT_EQ(said, (std::vector<std::size_t>{3, 10, 17, 24, 31}));
    }
  }
}

// The text held for its turn is bounded in bytes whatever the threads: JSON
// records, some 500 bytes a slice, once filled blocks of 8192 records on
// each of twice the threads' slots (64 MiB on 8 threads at 10 slices).
TEST(RecordRun, HoldsAboutItsBytesWhateverTheThreads) {
  const Project project = loadProject("column.prj");
  const std::vector<Location> at = manyLocations();
  const Borehole borehole = readBorehole(project, at, Method::cell);
  std::string once;
  for (const unsigned threads : {1u, 4u, 16u}) {
    SCOPED_TRACE(threads);
    std::ostringstream out;
    const auto writer = makeLogWriter(LogFormat::json, out, project, {});
    writer->begin(2 * at.size());
    RecordBlocks blocks(threads);
    // Two parts of the same list, as a long list is taken.
    for (const std::size_t first : {std::size_t{0}, at.size()}) {
      RecordRun run;
      run.first = first;
      run.count = at.size();
      run.locationAt = [&at](std::size_t i) { return at[i % at.size()]; };
      run.siteAt = [](std::size_t) { return NamedSite{}; };
      run.sayOutside = [](std::size_t) {};
      blocks.write(*writer, out, borehole, run);
    }
    writer->end();
    EXPECT_LE(blocks.heldBytes(), RecordBlocks::kHeldBytes * 5 / 4);
    if (threads == 1) once = out.str();
    EXPECT_TRUE(out.str() == once);
  }
}

}  // namespace
}  // namespace borehole
