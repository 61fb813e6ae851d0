// The field scan with AVX2, built with -mavx2 -mbmi2 -mpopcnt and chosen at
// run time only where the CPU has them (fieldScanHasAvx2).
#include "grid/surfer_text/scan/field_scan.h"

#if defined(__x86_64__) && defined(__AVX2__)
#include <immintrin.h>

#include "grid/surfer_text/scan/field_scan_blocks.h"

namespace borehole {
namespace {

uint64_t bits32(__m256i equal) { return static_cast<uint32_t>(_mm256_movemask_epi8(equal)); }

BlockMasks classifyAvx2(const char* q) {
  const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
  const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 32));
  const __m256i space = _mm256_set1_epi8(' '), comma = _mm256_set1_epi8(','),
                lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r'),
                tab = _mm256_set1_epi8('\t');
  const __m256i lfLo = _mm256_cmpeq_epi8(lo, lf), lfHi = _mm256_cmpeq_epi8(hi, lf);
  const __m256i sepLo = _mm256_or_si256(
      _mm256_or_si256(_mm256_cmpeq_epi8(lo, space), _mm256_cmpeq_epi8(lo, comma)), lfLo);
  const __m256i sepHi = _mm256_or_si256(
      _mm256_or_si256(_mm256_cmpeq_epi8(hi, space), _mm256_cmpeq_epi8(hi, comma)), lfHi);
  BlockMasks m;
  m.separator = bits32(sepLo) | bits32(sepHi) << 32;
  m.lineEnd = bits32(lfLo) | bits32(lfHi) << 32;
  // CR and TAB are rare: one test for both in the common case.
  const __m256i crLo = _mm256_cmpeq_epi8(lo, cr), crHi = _mm256_cmpeq_epi8(hi, cr);
  const __m256i tabLo = _mm256_cmpeq_epi8(lo, tab), tabHi = _mm256_cmpeq_epi8(hi, tab);
  const __m256i rare = _mm256_or_si256(_mm256_or_si256(crLo, crHi), _mm256_or_si256(tabLo, tabHi));
  if (_mm256_testz_si256(rare, rare)) {
    m.cr = 0;
    m.tab = 0;
  } else {
    m.cr = bits32(crLo) | bits32(crHi) << 32;
    m.tab = bits32(tabLo) | bits32(tabHi) << 32;
  }
  return m;
}

}  // namespace

ScanStop scanFieldsAvx2(const char* p, std::size_t n, FieldScanState& state, uint64_t until) {
  return scanBlocks(p, n, state, until, classifyAvx2);
}

ScanStop tallyFieldsAvx2(const char* p, std::size_t n, FieldScanState& state,
                         FieldScanState* marks, unsigned markShift) {
  return scanBlocks(p, n, state, UINT64_MAX, classifyAvx2, EveryMarks{marks, markShift});
}

}  // namespace borehole

#else

namespace borehole {

// Never chosen without AVX2 (fieldScanHasAvx2 is false); the byte loop stands in.
ScanStop scanFieldsAvx2(const char* p, std::size_t n, FieldScanState& state, uint64_t until) {
  return scanFieldsBytes(p, n, state, until);
}

ScanStop tallyFieldsAvx2(const char* p, std::size_t n, FieldScanState& state,
                         FieldScanState* marks, unsigned markShift) {
  return tallyFieldsBytes(p, n, state, marks, markShift);
}

}  // namespace borehole

#endif
