/*
 * Routes field scans and tallies to the widest vector routine the processor supports, falling back
 * to the byte-wise scanBytes. On x86-64, SSE2 is taken as present, and AVX2 is chosen only when
 * BMI2 and POPCNT are also reported. Each public entry point picks its routine on its first call
 * and keeps it in a function-local static.
 */
#include "input/grid/field_scan.h"

#include "input/grid/field_scan_blocks.h"

namespace borehole {
namespace {

using ScanFunction = ScanStop (*)(const char*, std::size_t, FieldScanState&, uint64_t);
using TallyFunction = ScanStop (*)(const char*, std::size_t, FieldScanState&, FieldScanState*,
                                   unsigned);

ScanFunction chooseScan() {
  if (fieldScanHasAvx2()) return scanFieldsAvx2;
  if (fieldScanHasSse2()) return scanFieldsSse2;
  return scanFieldsBytes;
}

TallyFunction chooseTally() {
  if (fieldScanHasAvx2()) return tallyFieldsAvx2;
  if (fieldScanHasSse2()) return tallyFieldsSse2;
  return tallyFieldsBytes;
}

}  // namespace

ScanStop scanFieldsBytes(const char* p, std::size_t n, FieldScanState& state, uint64_t until) {
  return scanBytes(p, n, state, until);
}

ScanStop tallyFieldsBytes(const char* p, std::size_t n, FieldScanState& state,
                          FieldScanState* marks, unsigned markShift) {
  // UINT64_MAX as the limit means a tally never stops at a field index; EveryMarks takes the marks
  // array and its shift.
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
  // A local static is initialised once, safely across threads, so the CPU checks run only on the
  // first call.
  static const ScanFunction chosen = chooseScan();
  return chosen(p, n, state, until);
}

ScanStop tallyFields(const char* p, std::size_t n, FieldScanState& state, FieldScanState* marks,
                     unsigned markShift) {
  static const TallyFunction chosen = chooseTally();
  return chosen(p, n, state, marks, markShift);
}

}  // namespace borehole
