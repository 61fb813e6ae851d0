/*
 * Allocates arrays of a MiB or more on 2 MiB boundaries, rounded up to whole huge pages and
 * advised for huge pages where that flag exists; smaller arrays come from malloc. Both kinds are
 * released with free.
 */
#include "core/huge_pages.h"

#include <sys/mman.h>

#include <cstdlib>

namespace borehole {

void* allocateLarge(std::size_t size) {
  constexpr std::size_t kHugePage = std::size_t{2} << 20;
  const bool huge = size >= (std::size_t{1} << 20);
  void* p = nullptr;
  if (huge) {
    const std::size_t room = (size + kHugePage - 1) / kHugePage * kHugePage;
    if (::posix_memalign(&p, kHugePage, room) != 0) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    ::madvise(p, room, MADV_HUGEPAGE);
#endif
    return p;
  }
  p = std::malloc(size > 0 ? size : 1);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void freeLarge(void* p) noexcept { std::free(p); }

}  // namespace borehole
