// The Wayland connection under SDL's windows: our own wait on it, and frames in shared memory.
//
// SDL 2 shows a software window on Wayland only through an OpenGL renderer (a context, its threads and a
// wait for the compositor's frame with every present). Like the X11 path, ours copies the picture into
// shared memory and hands it over: a few buffers per window, in a queue of our own so that SDL's
// dispatching never sees their events.
#include "platform/sdl/sdl_wayland.h"

#include <SDL_syswm.h>
#include <SDL_vulkan.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>
#include <string>

#include "platform/sdl/sdl_display_link.h"
#include "platform/sdl/sdl_state.h"

constexpr int MaxBuffers = 3;

struct WaylandBuffer {
  wl_buffer* buffer = nullptr;
  void* pixels = nullptr;
  std::size_t size = 0;
  int width = 0, height = 0, pitch = 0;
  bool busy = false;              // the compositor holds it
  unsigned long shownAt = 0;      // order of handing over
};

// The stand-in's own bytes (generated from vulkan_stand_in.c by embed_file.cmake).
extern const unsigned char vulkanStandIn[];
extern const unsigned long vulkanStandInSize;

namespace {

bool standInLoaded = false;
wl_display* wlDisplay = nullptr;
wl_event_queue* queue = nullptr;
wl_registry* registry = nullptr;
wl_shm* shm = nullptr;
unsigned long framesShown = 0;

void OnGlobal(void*, wl_registry* r, uint32_t name, const char* interface, uint32_t) {
  if (shm == nullptr && std::strcmp(interface, wl_shm_interface.name) == 0) {
    shm = static_cast<wl_shm*>(wl_registry_bind(r, name, &wl_shm_interface, 1));
  }
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemove};

void OnRelease(void* data, wl_buffer*) { static_cast<WaylandBuffer*>(data)->busy = false; }
const wl_buffer_listener BufferListener = {OnRelease};

void Release(WaylandBuffer& b) {
  if (b.buffer != nullptr) wl_buffer_destroy(b.buffer);
  if (b.pixels != nullptr) munmap(b.pixels, b.size);
  b = WaylandBuffer{};
}

bool Create(WaylandBuffer& b, int width, int height) {
  const int pitch = width * 4;
  const std::size_t size = static_cast<std::size_t>(pitch) * height;
  const int fd = memfd_create("vexlora-frame", MFD_CLOEXEC);
  if (fd < 0) return false;
  void* pixels = ftruncate(fd, static_cast<off_t>(size)) == 0
                     ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                     : MAP_FAILED;
  if (pixels == MAP_FAILED) {
    close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size));
  b.buffer = wl_shm_pool_create_buffer(pool, 0, width, height, pitch, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  b.pixels = pixels;
  b.size = size;
  b.width = width;
  b.height = height;
  b.pitch = pitch;
  b.busy = false;
  wl_buffer_add_listener(b.buffer, &BufferListener, &b);
  return true;
}

// Runs the buffers' release events that have been read.
void DispatchOwn() {
  if (wlDisplay != nullptr) wl_display_dispatch_queue_pending(wlDisplay, queue);
}

}  // namespace

struct WaylandFrames {
  wl_surface* surface = nullptr;
  WaylandBuffer buffers[MaxBuffers];
  WaylandBuffer* filling = nullptr;
};

namespace sdl_wayland {

// The library is written to a file in memory and loaded from there, so the program needs no file beside it.
Uint32 LoadVulkanStandIn() {
  if (standInLoaded) return SDL_WINDOW_VULKAN;
  const int fd = memfd_create("vexlora-vulkan-stand-in", MFD_CLOEXEC);
  if (fd < 0) return 0;
  std::size_t written = 0;
  while (written < vulkanStandInSize) {
    const ssize_t n = write(fd, vulkanStandIn + written, vulkanStandInSize - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  standInLoaded = written == vulkanStandInSize && SDL_Vulkan_LoadLibrary(path.c_str()) == 0;
  close(fd);  // the loaded library keeps its own mapping
  return standInLoaded ? SDL_WINDOW_VULKAN : 0;
}

void UnloadVulkanStandIn() {
  if (!standInLoaded) return;
  SDL_Vulkan_UnloadLibrary();
  standInLoaded = false;
}

bool Attach(NativeWindow* w) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(w->window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
  if (wlDisplay == nullptr) {
    wlDisplay = info.info.wl.display;
    queue = wl_display_create_queue(wlDisplay);
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(wlDisplay));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue);
    registry = wl_display_get_registry(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    wl_registry_add_listener(registry, &RegistryListener, nullptr);
    wl_display_roundtrip_queue(wlDisplay, queue);
  }
  if (shm == nullptr) return false;
  w->wayland = new WaylandFrames;
  w->wayland->surface = info.info.wl.surface;
  return true;
}

void Detach(NativeWindow* w) {
  if (w->wayland == nullptr) return;
  for (WaylandBuffer& b : w->wayland->buffers) Release(b);
  delete w->wayland;
  w->wayland = nullptr;
}

void Forget() {
  if (wlDisplay == nullptr) return;
  if (shm != nullptr) wl_shm_destroy(shm);
  wl_registry_destroy(registry);
  wl_event_queue_destroy(queue);
  shm = nullptr;
  registry = nullptr;
  queue = nullptr;
  wlDisplay = nullptr;
}

int ConnectionFd() { return wlDisplay != nullptr ? wl_display_get_fd(wlDisplay) : -1; }

bool PrepareRead() {
  if (wlDisplay == nullptr) return true;
  DispatchOwn();
  if (wl_display_prepare_read(wlDisplay) != 0) return false;
  wl_display_flush(wlDisplay);
  return true;
}

void FinishRead(bool readable) {
  if (wlDisplay == nullptr) return;
  if (readable) {
    wl_display_read_events(wlDisplay);
  } else {
    wl_display_cancel_read(wlDisplay);
  }
  DispatchOwn();
  if (Lost()) sdl_display_link::EndForLostDisplay();
}

bool Lost() { return wlDisplay != nullptr && wl_display_get_error(wlDisplay) != 0; }

std::uint8_t* FrameToFill(NativeWindow* w, int* width, int* height, int* pitch) {
  WaylandFrames* f = w->wayland;
  if (f == nullptr) return nullptr;
  DispatchOwn();
  int ww = 0, wh = 0;
  SDL_GetWindowSize(w->window, &ww, &wh);
  if (ww <= 0 || wh <= 0) return nullptr;
  // The free buffer of the right size shown last, else a new one; when the compositor holds them all, the one
  // it got first is overwritten rather than the picture left stale.
  WaylandBuffer* pick = nullptr;
  for (WaylandBuffer& b : f->buffers) {
    if (b.buffer != nullptr && !b.busy && b.width == ww && b.height == wh &&
        (pick == nullptr || b.shownAt > pick->shownAt)) {
      pick = &b;
    }
  }
  for (WaylandBuffer& b : f->buffers) {
    if (pick != nullptr) break;
    if (b.buffer == nullptr || (!b.busy && (b.width != ww || b.height != wh))) {
      Release(b);
      if (Create(b, ww, wh)) pick = &b;
    }
  }
  if (pick == nullptr) {
    for (WaylandBuffer& b : f->buffers) {
      if (b.buffer != nullptr && b.width == ww && b.height == wh && (pick == nullptr || b.shownAt < pick->shownAt)) {
        pick = &b;
      }
    }
  }
  if (pick == nullptr) return nullptr;
  // A compositor that copies each frame at once hands every buffer back before the next frame: one buffer is
  // then enough, and the others, free, give their memory back. (One that keeps the shown buffer gets two.)
  for (WaylandBuffer& b : f->buffers) {
    if (&b != pick && b.buffer != nullptr && !b.busy) Release(b);
  }
  f->filling = pick;
  *width = pick->width;
  *height = pick->height;
  *pitch = pick->pitch;
  return static_cast<std::uint8_t*>(pick->pixels);
}

void ShowFrame(NativeWindow* w) {
  WaylandFrames* f = w->wayland;
  if (f == nullptr || f->filling == nullptr) return;
  WaylandBuffer& b = *f->filling;
  f->filling = nullptr;
  wl_surface_attach(f->surface, b.buffer, 0, 0);
  wl_surface_damage(f->surface, 0, 0, b.width, b.height);
  wl_surface_commit(f->surface);
  b.busy = true;
  b.shownAt = ++framesShown;
  wl_display_flush(wlDisplay);
}

void CommitPending(NativeWindow* w) {
  if (w->wayland == nullptr || !w->hasFrame) return;  // the first frame's commit carries it
  wl_surface_commit(w->wayland->surface);
  wl_display_flush(wlDisplay);
}

}  // namespace sdl_wayland
