/*
 * Reads each realisation into one of a few reused slots on worker threads, keeping its InputError
 * in the slot. orderedBlocks then hands the slots on in realisation order.
 */
#include "model/ensemble/ensemble_reading.h"

#include "core/ordered_blocks.h"

namespace borehole {

void eachRealisation(std::size_t count, unsigned threads,
                     const std::function<void(std::size_t, RealisationSlot&)>& read,
                     const std::function<bool(std::size_t, RealisationSlot&)>& hand) {
  std::vector<RealisationSlot> slots(slotCount(threads));
  auto fill = [&](const Block& block) {
    RealisationSlot& slot = slots[block.slot];
    slot.warnings.clear();
    slot.error.reset();
    slot.text.clear();
    try {
      read(block.first, slot);
    } catch (const InputError& e) {
      slot.error = e;
    }
  };
  // The slot is reached by block.slot, the one fill wrote for that block.
  auto handOn = [&](const Block& block) { return hand(block.first, slots[block.slot]); };
  orderedBlocks(count, 1, threads, fill, handOn);
}

}  // namespace borehole
