#include "grid/surfer_text/scan/chunk_tally.h"

#include "grid/surfer_text/fields.h"

namespace borehole {

void tallyChunk(const ChunkText& chunk, ChunkTally& tally) {
  const char* d = chunk.data;
  tally.fields = 0;
  tally.lineEnds = 0;
  tally.tab = false;
  tally.end = chunk.size;
  // A field runs in when the byte before does not separate: the value
  // section's start is separated by the header's own end.
  const bool runsIn = !chunk.first && chunk.size > 0 && !separatesFields(d[-1], d[0]);
  tally.leading = runsIn ? static_cast<std::size_t>(fieldEnd(d, d + chunk.size) - d) : 0;

  FieldScanState state;
  state.prevSeparator = !runsIn;
  const ScanStop stop = tallyFields(d, chunk.size, state, tally.marks, kMarkShift);
  if (stop.kind == ScanStopKind::tab) {
    tally.tab = true;
    tally.end = stop.offset;
  }
  // Set at every offset below the end: every field starts before it.
  tally.markCount = (tally.end + kMarkBytes - 1) / kMarkBytes;
  tally.fields = state.fields;
  tally.lineEnds = state.lineEnds;
  tally.runsOut = !chunk.final && !tally.tab && chunk.size > 0 &&
                  !separatesFields(d[chunk.size - 1], d[chunk.size]);
}

}  // namespace borehole
