// The field scan with SSE2, which every x86-64 CPU has.
#include "grid/surfer_text/scan/field_scan.h"

#if defined(__x86_64__)
#include <emmintrin.h>

#include "grid/surfer_text/scan/field_scan_blocks.h"

namespace borehole {
namespace {

// Turns a 16-lane compare into 16 bits, one per byte, shifted to the lanes' place in the 64-bit
// block mask.
uint64_t bits16(__m128i equal, int at) {
  return uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(equal))} << at;
}

// Builds the four masks of a 64-byte block from four 16-byte loads; unlike the AVX2 version, it
// computes the CR and TAB masks for every block.
BlockMasks classifySse2(const char* q) {
  BlockMasks m{0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    // Unaligned loads, since q can be any offset into the text; scanBlocks classifies only blocks
    // whose 64 bytes lie within n.
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16 * k));
    const __m128i lf = _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'));
    // Space, comma and LF separate on their own; a CR separates only before an LF, which
    // scanBlocks works out from the cr and lineEnd masks.
    const __m128i separator = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8(','))),
        lf);
    m.separator |= bits16(separator, 16 * k);
    m.lineEnd |= bits16(lf, 16 * k);
    m.cr |= bits16(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), 16 * k);
    m.tab |= bits16(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), 16 * k);
  }
  return m;
}

}  // namespace

ScanStop scanFieldsSse2(const char* p, std::size_t n, FieldScanState& state, uint64_t until) {
  return scanBlocks(p, n, state, until, classifySse2);
}

ScanStop tallyFieldsSse2(const char* p, std::size_t n, FieldScanState& state,
                         FieldScanState* marks, unsigned markShift) {
  return scanBlocks(p, n, state, UINT64_MAX, classifySse2, EveryMarks{marks, markShift});
}

}  // namespace borehole

#else

namespace borehole {

// Never chosen off x86-64 (fieldScanHasSse2 is false); the byte loop stands in.
ScanStop scanFieldsSse2(const char* p, std::size_t n, FieldScanState& state, uint64_t until) {
  return scanFieldsBytes(p, n, state, until);
}

ScanStop tallyFieldsSse2(const char* p, std::size_t n, FieldScanState& state,
                         FieldScanState* marks, unsigned markShift) {
  return tallyFieldsBytes(p, n, state, marks, markShift);
}

}  // namespace borehole

#endif
