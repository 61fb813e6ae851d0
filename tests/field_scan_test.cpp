// The field count: every version (byte loop, SSE2, AVX2) counts the same
// field starts and LFs and stops at the same TAB and field.
#include "grid/surfer_text/scan/field_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace borehole {
namespace {

struct Version {
  const char* name;
  ScanStop (*scan)(const char*, std::size_t, FieldScanState&, uint64_t);
  ScanStop (*tally)(const char*, std::size_t, FieldScanState&, FieldScanState*, unsigned);
};

std::vector<Version> versions() {
  std::vector<Version> all = {{"bytes", scanFieldsBytes, tallyFieldsBytes}};
  if (fieldScanHasSse2()) all.push_back({"sse2", scanFieldsSse2, tallyFieldsSse2});
  if (fieldScanHasAvx2()) all.push_back({"avx2", scanFieldsAvx2, tallyFieldsAvx2});
  all.push_back({"chosen", scanFields, tallyFields});
  return all;
}

// Counted by hand. Each text is set among spaces at several places, so that
// it falls on every side of a 64-byte block's edge; the spaces add no field.
TEST(FieldScan, CountsFieldStartsAndLineEndsAsTheRuleSays) {
  struct Case {
    const char* what;
    std::string text;
    uint64_t fields, lineEnds;
  };
  const Case cases[] = {
      {"two numbers", "1 2", 2, 0},
      {"separators only", " ,\n,, \n", 0, 2},
      {"a CR before an LF separates", "a\r\nb", 2, 1},
      {"a lone CR is part of its field", "a\rb", 1, 0},
      {"CR CR LF is a field of one CR, then a line end", "\r\r\n", 1, 1},
      {"a run of every separator", "7 ,\r\n\n, 8,9", 3, 2},
      {"a field of 100 bytes", std::string(100, '5') + " 6", 2, 0},
  };
  const std::size_t places[] = {1, 30, 60, 62, 63, 64, 65, 100, 127};
  for (const Version& version : versions()) {
    for (const Case& c : cases) {
      for (const std::size_t at : places) {
        SCOPED_TRACE(std::string(version.name) + ", " + c.what + ", at " + std::to_string(at));
        std::string buffer(300, ' ');
        buffer.replace(at, c.text.size(), c.text);
        FieldScanState state;
        const ScanStop stop = version.scan(buffer.data(), buffer.size() - 1, state, UINT64_MAX);
        EXPECT_EQ(stop.kind, ScanStopKind::end);
        EXPECT_EQ(stop.offset, buffer.size() - 1);
        EXPECT_EQ(state.fields, c.fields);
        EXPECT_EQ(state.lineEnds, c.lineEnds);
      }
    }
  }
}

TEST(FieldScan, StopsAtTheFirstTabAndAtTheFieldAskedFor) {
  for (const Version& version : versions()) {
    for (const std::size_t pad : {0, 61, 64, 70, 130}) {
      SCOPED_TRACE(std::string(version.name) + ", " + std::to_string(pad) + " spaces before");
      const std::string text = std::string(pad, ' ') + "1 2\n3\t4 5\t6" + std::string(140, ' ');
      FieldScanState state;
      // Field 1 ("2") starts 2 bytes after the spaces.
      ScanStop stop = version.scan(text.data(), text.size() - 1, state, 1);
      EXPECT_EQ(stop.kind, ScanStopKind::field);
      EXPECT_EQ(stop.offset, pad + 2);
      EXPECT_EQ(state.fields, 2u);
      EXPECT_EQ(state.lineEnds, 0u);
      EXPECT_FALSE(state.prevSeparator);
      // Resumed after it: field 2 ("3") after the LF, then the TAB.
      const std::size_t from = stop.offset + 1;
      stop = version.scan(text.data() + from, text.size() - 1 - from, state, UINT64_MAX);
      EXPECT_EQ(stop.kind, ScanStopKind::tab);
      EXPECT_EQ(from + stop.offset, pad + 5);
      EXPECT_EQ(state.fields, 3u);
      EXPECT_EQ(state.lineEnds, 1u);
    }
  }
}

// The byte after the range decides whether a CR at its end separates.
TEST(FieldScan, TheByteAfterTheRangeDecidesAboutAFinalCr) {
  for (const Version& version : versions()) {
    for (const char after : {'\n', 'x'}) {
      SCOPED_TRACE(std::string(version.name) + (after == '\n' ? ", LF after" : ", x after"));
      std::string text = std::string(127, 'a') + "\r";
      text += after;
      FieldScanState state;
      version.scan(text.data(), text.size() - 1, state, UINT64_MAX);
      EXPECT_EQ(state.fields, 1u);
      EXPECT_EQ(state.prevSeparator, after == '\n');
    }
  }
}

// n random bytes of those that matter, a TAB among them now and then, and
// the byte after them.
std::string randomText(std::mt19937& rng, std::size_t n) {
  const char alphabet[] = "  ,\n\r1a7.";
  std::string text(n + 1, ' ');
  for (char& c : text) c = alphabet[rng() % (sizeof alphabet - 1)];
  if (rng() % 4 == 0 && n > 0) text[rng() % n] = '\t';
  return text;
}

// Random texts of the bytes that matter, scanned in random steps: every
// stop and every state agree with the byte loop's.
TEST(FieldScan, VectorVersionsAgreeWithTheByteLoopOnRandomText) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 3000; ++round) {
    const std::size_t n = rng() % 400;
    const std::string text = randomText(rng, n);
    const bool startSeparated = rng() % 2 == 0;
    const uint64_t seed = rng();
    for (const Version& version : versions()) {
      SCOPED_TRACE(std::string(version.name) + ", round " + std::to_string(round));
      std::mt19937_64 steps(seed);
      FieldScanState mine, reference;
      mine.prevSeparator = reference.prevSeparator = startSeparated;
      std::size_t at = 0;
      while (at <= n) {
        const uint64_t until = mine.fields + steps() % 8;
        const ScanStop got = version.scan(text.data() + at, n - at, mine, until);
        const ScanStop want = scanFieldsBytes(text.data() + at, n - at, reference, until);
        ASSERT_EQ(got.kind, want.kind);
        ASSERT_EQ(got.offset, want.offset);
        ASSERT_EQ(mine.fields, reference.fields);
        ASSERT_EQ(mine.lineEnds, reference.lineEnds);
        ASSERT_EQ(mine.prevSeparator, reference.prevSeparator);
        if (got.kind != ScanStopKind::field) break;
        at += got.offset + 1;
      }
    }
  }
}

// A tally ends where a scan that asks for no field ends, and each of its
// marks holds the state that the byte loop has reached at the mark.
TEST(FieldScan, TallyMarksHoldTheStateAtTheirOffsets) {
  std::mt19937 rng(20261216);
  for (int round = 0; round < 1000; ++round) {
    const std::size_t n = rng() % 700;
    const std::string text = randomText(rng, n);
    const bool startSeparated = rng() % 2 == 0;
    const auto shift = static_cast<unsigned>(6 + rng() % 3);
    for (const Version& version : versions()) {
      SCOPED_TRACE(std::string(version.name) + ", round " + std::to_string(round) + ", marks every " +
                   std::to_string(1u << shift));
      std::vector<FieldScanState> marks((n >> shift) + 1, FieldScanState{999, 999, false});
      FieldScanState state, whole;
      state.prevSeparator = whole.prevSeparator = startSeparated;
      const ScanStop got = version.tally(text.data(), n, state, marks.data(), shift);
      const ScanStop want = scanFieldsBytes(text.data(), n, whole, UINT64_MAX);
      ASSERT_EQ(got.kind, want.kind);
      ASSERT_EQ(got.offset, want.offset);
      ASSERT_EQ(state.fields, whole.fields);
      ASSERT_EQ(state.lineEnds, whole.lineEnds);
      for (std::size_t k = 0; (k << shift) < got.offset; ++k) {
        FieldScanState reached;
        reached.prevSeparator = startSeparated;
        scanFieldsBytes(text.data(), k << shift, reached, UINT64_MAX);
        ASSERT_EQ(marks[k].fields, reached.fields) << "mark " << k;
        ASSERT_EQ(marks[k].lineEnds, reached.lineEnds) << "mark " << k;
        ASSERT_EQ(marks[k].prevSeparator, reached.prevSeparator) << "mark " << k;
      }
    }
  }
}

}  // namespace
}  // namespace borehole
