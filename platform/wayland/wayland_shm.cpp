// Shared memory for the compositor to read: an anonymous file, mapped.
#include "platform/wayland/wayland_shm.h"

#include <sys/mman.h>
#include <unistd.h>

namespace wayland_shm {

void* Map(const char* name, std::size_t size, int* fd) {
  const int file = memfd_create(name, MFD_CLOEXEC);
  if (file < 0) return nullptr;
  void* memory = ftruncate(file, static_cast<off_t>(size)) == 0
                     ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0)
                     : MAP_FAILED;
  if (memory == MAP_FAILED) {
    close(file);
    return nullptr;
  }
  *fd = file;
  return memory;
}

}  // namespace wayland_shm
