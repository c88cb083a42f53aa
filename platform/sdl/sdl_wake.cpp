// Waking the window's thread: one eventfd for the life of the process.
//
// SDL's own wake-up is not used: on X11 it sends a message to one of our windows over a second X connection,
// and when the window is destroyed meanwhile the server answers that message with BadWindow, which Xlib's
// default handler turns into exit(1); on Wayland every wake-up costs a round trip to the compositor and
// leaves an object behind.
#include "platform/sdl/sdl_wake.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace {

// Readable while a wake is pending.
const int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
std::atomic<bool> wakePending{false};

}  // namespace

namespace sdl_wake {

void Wake() {
  if (wakePending.exchange(true)) return;  // one pending wake is enough
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wakeFd, &one, sizeof one);
}

int Fd() { return wakeFd; }

// The wake's bytes are consumed before its flag is cleared, so a Wake that comes later always leaves new ones.
void Clear() {
  std::uint64_t count;
  while (read(wakeFd, &count, sizeof count) == static_cast<ssize_t>(sizeof count)) {
  }
  wakePending = false;
}

bool Take() {
  if (!wakePending) return false;
  Clear();
  return true;
}

}  // namespace sdl_wake
