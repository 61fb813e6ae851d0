/*
 * Picks one version of the field scan by what the CPU offers (AVX2 with BMI2 and POPCNT, then
 * SSE2, then the byte loop), and routes each scanFields and tallyFields call through it.
 */
#include "grid/surfer_text/scan/field_scan.h"

#include "grid/surfer_text/scan/field_scan_blocks.h"

namespace borehole {
namespace {

// The versions of one instruction set, chosen together once.
struct Versions {
  ScanStop (*scan)(const char*, std::size_t, FieldScanState&, uint64_t);
  ScanStop (*tally)(const char*, std::size_t, FieldScanState&, FieldScanState*, unsigned);
};

const Versions& chosen() {
  // A function-local static is set up once even when several threads call at once, so the CPU test
  // runs a single time and both pointers come from one instruction set.
  static const Versions versions = fieldScanHasAvx2()   ? Versions{scanFieldsAvx2, tallyFieldsAvx2}
                                   : fieldScanHasSse2() ? Versions{scanFieldsSse2, tallyFieldsSse2}
                                                        : Versions{scanFieldsBytes, tallyFieldsBytes};
  return versions;
}

}  // namespace

ScanStop scanFieldsBytes(const char* p, std::size_t n, FieldScanState& state, uint64_t until) {
  return scanBytes(p, n, state, until);
}

ScanStop tallyFieldsBytes(const char* p, std::size_t n, FieldScanState& state,
                          FieldScanState* marks, unsigned markShift) {
  // UINT64_MAX as the field to stop at lets no field stop the tally, so it runs to a TAB or the
  // end.
  return scanBytes(p, n, state, UINT64_MAX, EveryMarks{marks, markShift});
}

bool fieldScanHasSse2() {
#if defined(__x86_64__)
  return true;
#else
  return false;
#endif
}

bool fieldScanHasAvx2() {
#if defined(__x86_64__)
  // The AVX2 unit is also built for the bit instructions that come with it.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2") &&
         __builtin_cpu_supports("popcnt");
#else
  return false;
#endif
}

ScanStop scanFields(const char* p, std::size_t n, FieldScanState& state, uint64_t until) {
  return chosen().scan(p, n, state, until);
}

ScanStop tallyFields(const char* p, std::size_t n, FieldScanState& state, FieldScanState* marks,
                     unsigned markShift) {
  return chosen().tally(p, n, state, marks, markShift);
}

}  // namespace borehole
