// Inside the field_scan units only: the scan written once, over 64-byte
// blocks of bit masks, and compiled once per instruction set. Everything
// here has internal linkage, so that no copy built for AVX2 stands in for
// another unit's.
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef __BMI2__
#include <immintrin.h>
#endif

#include "grid/surfer_text/scan/field_scan.h"
#include "grid/surfer_text/fields.h"

namespace borehole {
namespace {

// One bit per byte of a 64-byte block, bit k for byte k.
struct BlockMasks {
  uint64_t separator;  // space, comma, LF: the separators that stand alone
  uint64_t lineEnd;    // LF
  uint64_t cr;
  uint64_t tab;
};

inline unsigned countBits(uint64_t x) {
#ifdef __POPCNT__
  return static_cast<unsigned>(__builtin_popcountll(x));
#else
  x = x - ((x >> 1) & 0x5555555555555555ULL);
  x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
  x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
  return static_cast<unsigned>((x * 0x0101010101010101ULL) >> 56);
#endif
}

// The position of set bit number k of x, k < countBits(x).
inline unsigned selectBit(uint64_t x, unsigned k) {
#ifdef __BMI2__
  return static_cast<unsigned>(__builtin_ctzll(_pdep_u64(uint64_t{1} << k, x)));
#else
  for (; k > 0; --k) x &= x - 1;
  return static_cast<unsigned>(__builtin_ctzll(x));
#endif
}

// The bits below bit n, n < 64.
inline uint64_t bitsBelow(unsigned n) { return (uint64_t{1} << n) - 1; }

// Where a scan records its state: nowhere (a plain scan), or at every
// 2^shift bytes (a tally, shift >= 6 so that marks fall on block starts).
struct NoMarks {
  void at(std::size_t, uint64_t, uint64_t, bool) const {}
};
struct EveryMarks {
  FieldScanState* marks;
  unsigned shift;
  void at(std::size_t i, uint64_t fields, uint64_t lineEnds, bool prevSeparator) const {
    if ((i & ((std::size_t{1} << shift) - 1)) == 0) marks[i >> shift] = {fields, lineEnds, prevSeparator};
  }
};

// The reference: byte by byte, by the tokenizer's own rule.
template <class Marks = NoMarks>
inline ScanStop scanBytes(const char* p, std::size_t n, FieldScanState& s, uint64_t until,
                          Marks marks = {}) {
  for (std::size_t i = 0; i < n; ++i) {
    marks.at(i, s.fields, s.lineEnds, s.prevSeparator);
    const char c = p[i];
    if (c == '\t') return {i, ScanStopKind::tab};
    const bool separator = separatesFields(c, p[i + 1]);
    if (!separator && s.prevSeparator && s.fields++ == until) {
      s.prevSeparator = false;
      return {i, ScanStopKind::field};
    }
    s.lineEnds += c == '\n' ? 1 : 0;
    s.prevSeparator = separator;
  }
  return {n, ScanStopKind::end};
}

// The same over blocks, classify giving the masks of 64 bytes; the tail of
// fewer than 64 bytes goes byte by byte.
template <class Classify, class Marks = NoMarks>
ScanStop scanBlocks(const char* p, std::size_t n, FieldScanState& s, uint64_t until,
                    Classify classify, Marks marks = {}) {
  uint64_t carry = s.prevSeparator ? 1 : 0;  // bit 0 of the next block's "separator before"
  uint64_t fields = s.fields, lineEnds = s.lineEnds;
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    marks.at(i, fields, lineEnds, carry != 0);
    const BlockMasks m = classify(p + i);
    const uint64_t nextLf = p[i + 64] == '\n' ? 1 : 0;
    const uint64_t separator = m.separator | (m.cr & ((m.lineEnd >> 1) | (nextLf << 63)));
    uint64_t starts = ~separator & ((separator << 1) | carry);
    uint64_t lfs = m.lineEnd;
    const unsigned tab = m.tab != 0 ? static_cast<unsigned>(__builtin_ctzll(m.tab)) : 64;
    if (tab < 64) {
      starts &= bitsBelow(tab);
      lfs &= bitsBelow(tab);
    }
    const unsigned count = countBits(starts);
    if (fields + count > until) {
      const unsigned bit = selectBit(starts, static_cast<unsigned>(until - fields));
      s.fields = until + 1;
      s.lineEnds = lineEnds + countBits(lfs & bitsBelow(bit));
      s.prevSeparator = false;
      return {i + bit, ScanStopKind::field};
    }
    fields += count;
    lineEnds += countBits(lfs);
    if (tab < 64) {
      s.fields = fields;
      s.lineEnds = lineEnds;
      s.prevSeparator = tab == 0 ? carry != 0 : ((separator >> (tab - 1)) & 1) != 0;
      return {i + tab, ScanStopKind::tab};
    }
    carry = separator >> 63;
  }
  s.fields = fields;
  s.lineEnds = lineEnds;
  s.prevSeparator = carry != 0;
  if (i < n) marks.at(i, fields, lineEnds, carry != 0);
  ScanStop tail = scanBytes(p + i, n - i, s, until);
  tail.offset += i;
  return tail;
}

}  // namespace
}  // namespace borehole
