// Counting the value fields of a text grid at memory speed: where fields
// start (fields.h says what a field is), how many LFs pass, where the
// text ends at a TAB. Vector compares where the CPU has them (SSE2 on every
// x86-64, AVX2 chosen at run time), a byte loop elsewhere; all give the
// same result.
#pragma once

#include <cstddef>
#include <cstdint>

namespace borehole {

// What a scan carries from one piece of text to the next.
struct FieldScanState {
  uint64_t fields = 0;         // field starts counted
  uint64_t lineEnds = 0;       // LFs counted
  bool prevSeparator = true;   // whether the byte before the next separates
};

enum class ScanStopKind {
  end,    // the bytes ran out
  tab,    // a TAB: the text ends there
  field,  // the start of the field asked for
};

struct ScanStop {
  std::size_t offset;  // n, the TAB's or the field start's offset
  ScanStopKind kind;
};

// Scans [p, p + n) and adds to state, stopping at the first of:
// - the start of field number until (counted as state.fields, from 0):
//   offset is its start, state.fields is until + 1 and state.lineEnds holds
//   the LFs before it;
// - a TAB: offset is the TAB's, the bytes before it counted;
// - the end, offset n.
// p[n] must be readable: the byte after, which decides whether a CR at
// p[n - 1] separates (any byte but LF where the text ends there).
// A scan may resume from the offset it stopped at (after a field start:
// offset + 1), with the same state.
ScanStop scanFields(const char* p, std::size_t n, FieldScanState& state, uint64_t until);

// Scans [p, p + n) as scanFields does with no field to stop at (to a TAB or
// the end), and keeps the state at every offset k * 2^markShift up to where
// it stops in marks[k] (markShift of 6 or more): a scan resumed from such an
// offset with that state finds what this one found.
ScanStop tallyFields(const char* p, std::size_t n, FieldScanState& state, FieldScanState* marks,
                     unsigned markShift);

// The versions scanFields and tallyFields choose from, for tests: each
// gives what the Bytes version gives. The vector versions exist only where
// the CPU can have them (fieldScanHasSse2, fieldScanHasAvx2).
ScanStop scanFieldsBytes(const char* p, std::size_t n, FieldScanState& state, uint64_t until);
ScanStop scanFieldsSse2(const char* p, std::size_t n, FieldScanState& state, uint64_t until);
ScanStop scanFieldsAvx2(const char* p, std::size_t n, FieldScanState& state, uint64_t until);
ScanStop tallyFieldsBytes(const char* p, std::size_t n, FieldScanState& state,
                          FieldScanState* marks, unsigned markShift);
ScanStop tallyFieldsSse2(const char* p, std::size_t n, FieldScanState& state,
                         FieldScanState* marks, unsigned markShift);
ScanStop tallyFieldsAvx2(const char* p, std::size_t n, FieldScanState& state,
                         FieldScanState* marks, unsigned markShift);
bool fieldScanHasSse2();
bool fieldScanHasAvx2();

}  // namespace borehole
