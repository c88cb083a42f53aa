// How much of the heap live allocations hold, for tests that look for memory that grows: the C library's own
// figure, or under a sanitizer its allocator's, which then serves every allocation.
#pragma once

#include <malloc.h>

#include <cstddef>

// The sanitizers' allocators define this; without one it stays null.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

inline std::size_t HeapInUse() {
  if (__sanitizer_get_current_allocated_bytes != nullptr) return __sanitizer_get_current_allocated_bytes();
#if defined(__GLIBC__)
  const struct mallinfo2 m = mallinfo2();
#else
  const struct mallinfo m = mallinfo();  // emscripten's allocator has only the older form, for a heap below 2 GiB
#endif
  return static_cast<std::size_t>(m.uordblks) + static_cast<std::size_t>(m.hblkhd);  // arenas' blocks, mapped ones
}
