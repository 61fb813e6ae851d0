// An allocator for the large arrays of a run (the list of locations, the
// nodes held): an array of a MiB or more lies on a 2 MiB boundary and is
// offered to the kernel for huge pages, so that its first touch costs one
// page fault instead of hundreds, which on a virtual machine is a good part
// of a run of many locations. Smaller arrays, and a kernel that declines,
// get ordinary pages.
#pragma once

#include <cstddef>
#include <new>

namespace borehole {

// size bytes, aligned for any type; freed by freeLarge.
void* allocateLarge(std::size_t size);
void freeLarge(void* p) noexcept;

template <class T>
struct HugePageAllocator {
  using value_type = T;
  HugePageAllocator() = default;
  template <class U>
  HugePageAllocator(const HugePageAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(allocateLarge(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t) noexcept { freeLarge(p); }
  template <class U>
  bool operator==(const HugePageAllocator<U>&) const noexcept { return true; }
  template <class U>
  bool operator!=(const HugePageAllocator<U>&) const noexcept { return false; }
};

}  // namespace borehole
