// How the process keeps memory it frees. A run of many locations reads its
// list in parts, and each part allocates and frees buffers of the same few
// megabytes; handed back to the system after every part, they come back as
// fresh pages that each cost a fault and a clearing.
#pragma once

namespace borehole {

// Keeps large freed blocks in the process for the next allocation instead
// of returning them to the system at once. The blocks are reused, not
// added to, so peak memory stays about the same. Does nothing where the C
// library offers no such setting.
void keepFreedMemory();

}  // namespace borehole
