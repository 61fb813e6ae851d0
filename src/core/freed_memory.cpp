#include "core/freed_memory.h"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace borehole {

void keepFreedMemory() {
#if defined(__GLIBC__)
  // Blocks of up to 32 MiB (the most the setting takes) come from the heap
  // rather than from a mapping of their own, which a free would unmap; and
  // up to 256 MiB free at the heap's top stays there. Either setting also
  // turns off the library's own adjustment of both.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

}  // namespace borehole
