// Shared memory for the compositor to read a frame from: an anonymous file, mapped.
#pragma once

#include <cstddef>

namespace wayland_shm {

// An anonymous file of `size` bytes (named `name` for /proc), mapped for reading and writing; null when
// either fails, with nothing left open. Else *fd is the file, to hand to wl_shm and close when done.
void* Map(const char* name, std::size_t size, int* fd);

}  // namespace wayland_shm
