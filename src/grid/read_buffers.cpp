#include "grid/read_buffers.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace borehole {

void ReadBuffers::Free::operator()(char* p) const { std::free(p); }

// A buffer of a MiB or more lies on a 2 MiB boundary and is offered to the
// kernel for huge pages: its first touch then costs one page fault instead
// of hundreds, which on a virtual machine is a good part of reading a small
// grid. Without them (a kernel that declines) it is made of small pages.
char* ReadBuffers::get(int slot, std::size_t size) {
  const auto s = static_cast<std::size_t>(slot);
  if (size_[s] >= size) return data_[s].get();
  constexpr std::size_t kHugePage = std::size_t{2} << 20;
  const bool huge = size >= (std::size_t{1} << 20);
  const std::size_t room = huge ? (size + kHugePage - 1) / kHugePage * kHugePage : size;
  data_[s].reset();
  size_[s] = 0;
  void* p = nullptr;
  if (::posix_memalign(&p, huge ? kHugePage : 64, room) != 0) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  if (huge) ::madvise(p, room, MADV_HUGEPAGE);
#endif
  data_[s].reset(static_cast<char*>(p));
  size_[s] = room;
  return data_[s].get();
}

}  // namespace borehole
