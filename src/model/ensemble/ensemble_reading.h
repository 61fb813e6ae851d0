// The realisations of an ensemble read on every core: each one's grids
// read once, on one of a few threads, and what it gave handed on in the
// list's order on the calling thread, so that nothing depends on the
// thread count.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/input_error.h"
#include "grid/read_buffers.h"

namespace borehole {

// What reading one realisation left for the calling thread: the warnings
// of its reading, the refusal that stopped it (none when it was read), and
// any text made from it.
struct RealisationSlot {
  ReadBuffers buffers;  // the slot's own, kept from one realisation to the next
  std::vector<InputWarning> warnings;
  std::optional<InputError> error;
  std::string text;
};

// Runs read(i, slot) for each realisation i = 0 ... count - 1 on threads
// (>= 1) threads, slot cleared of the last one's warnings, error and text
// (its buffers kept), an InputError it throws kept in slot.error; then
// hand(i, slot) for each in order on the calling thread. read may store
// what realisation i gives at places of its own (i's, never another's).
// When hand returns false no later realisation is handed on. Any other
// exception of read or hand ends the run and is thrown again here.
void eachRealisation(std::size_t count, unsigned threads,
                     const std::function<void(std::size_t, RealisationSlot&)>& read,
                     const std::function<bool(std::size_t, RealisationSlot&)>& hand);

}  // namespace borehole
