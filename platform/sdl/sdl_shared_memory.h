// Shared memory for a Wayland compositor to read: a frame's or a cursor's pixels in an anonymous file.
#pragma once

#include <cstddef>

namespace sdl_shared_memory {

// An anonymous file of `size` bytes (named `name` for /proc), mapped for reading and writing; null when
// either fails, with nothing left open. Else *fd is the file, to hand to wl_shm and close when done.
void* Map(const char* name, std::size_t size, int* fd);

}  // namespace sdl_shared_memory
