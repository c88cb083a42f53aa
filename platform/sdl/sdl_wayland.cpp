// How a window is shown on Wayland, all of it: SDL's windows made without EGL, our frames in shared memory,
// the window's thread waiting on the connection itself, windows kept instead of destroyed, and the commit a
// configure needs.
//
// SDL 2 shows a software window on Wayland only through an OpenGL renderer (a context, its threads and a
// wait for the compositor's frame with every present), and gives every window an EGL surface even when
// nothing draws with it. Ours are made as Vulkan windows with a stand-in loader (vulkan_stand_in.c), so SDL
// loads neither EGL nor a GPU driver; like the X11 path, each frame is copied into shared memory and handed
// over: a few buffers per window, in a queue of our own so that SDL's dispatching never sees their events.
#include "platform/sdl/sdl_wayland.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Before SDL_syswm.h, which brings Xlib, whose macros (Expose, ...) would clash with the layer's names.
#include "platform/core/host.h"
#include "platform/sdl/sdl_display_link.h"
#include "platform/sdl/sdl_backend_state.h"
#include "platform/sdl/sdl_shared_memory.h"

#include <SDL_syswm.h>
#include <SDL_vulkan.h>
#include <wayland-client.h>

using core::NativeWindow;
using core::PlatformIcon;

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

// A window taken down, hidden, not destroyed (see TakeDown); a dialog's is shown again for the next dialog.
struct KeptWindow {
  SDL_Window* window;
  bool dialog;
};
std::vector<KeptWindow> keptWindows;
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
  int fd = -1;
  void* pixels = sdl_shared_memory::Map("vexlora-frame", size, &fd);
  if (pixels == nullptr) return false;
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

struct WindowSystemFrames {
  wl_surface* surface = nullptr;
  WaylandBuffer buffers[MaxBuffers];
  WaylandBuffer* filling = nullptr;
  WaylandBuffer* shown = nullptr;  // the buffer of the last frame handed over
  Uint64 shownTicks = 0;           // when it was
};

namespace {

// A compositor that draws from the buffer it was given keeps it until the next frame comes, so a window that
// draws needs a second buffer to fill meanwhile. Once no frame has come for this long, the window is taken
// to be idle and that second buffer (a whole frame's worth of memory) is given back; when drawing resumes,
// its first frame makes a new one.
constexpr Uint64 SpareKeptMs = 1000;

std::vector<WindowSystemFrames*> attached;

// A buffer of a window that is not the one shown and that the compositor has handed back.
bool FreeSpare(const WindowSystemFrames* f, const WaylandBuffer& b) {
  return &b != f->shown && &b != f->filling && b.buffer != nullptr && !b.busy;
}

// Gives back the spare buffers of the windows that have been idle long enough.
void ReleaseIdleSpares() {
  const Uint64 now = SDL_GetTicks64();
  for (WindowSystemFrames* f : attached) {
    if (now - f->shownTicks < SpareKeptMs) continue;
    for (WaylandBuffer& b : f->buffers) {
      if (FreeSpare(f, b)) Release(b);
    }
  }
}

// Milliseconds until a spare buffer is to be given back, -1 when none is waiting for that.
int UntilSpareRelease() {
  const Uint64 now = SDL_GetTicks64();
  int within = -1;
  for (const WindowSystemFrames* f : attached) {
    if (std::none_of(std::begin(f->buffers), std::end(f->buffers),
                     [f](const WaylandBuffer& b) { return FreeSpare(f, b); })) {
      continue;
    }
    const Uint64 due = f->shownTicks + SpareKeptMs;
    const int ms = due > now ? static_cast<int>(due - now) : 0;
    if (within < 0 || ms < within) within = ms;
  }
  return within;
}

// The library is written to a file in memory and loaded from there, so the program needs no file beside it.
// False when it cannot be loaded: SDL then loads EGL for every window, as it would without us.
bool LoadVulkanStandIn() {
  const int fd = memfd_create("vexlora-vulkan-stand-in", MFD_CLOEXEC);
  if (fd < 0) return false;
  std::size_t written = 0;
  while (written < vulkanStandInSize) {
    const ssize_t n = write(fd, vulkanStandIn + written, vulkanStandInSize - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  const bool loaded = written == vulkanStandInSize && SDL_Vulkan_LoadLibrary(path.c_str()) == 0;
  close(fd);  // the loaded library keeps its own mapping
  return loaded;
}

bool Opened(std::string*) {
  // A Wayland compositor enlarges a window that does not say it handles scaling itself.
  host::SetDesktopScale(1);
  standInLoaded = LoadVulkanStandIn();
  return true;
}

void Closing() {
  for (const KeptWindow& k : keptWindows) SDL_DestroyWindow(k.window);
  keptWindows.clear();
  if (wlDisplay != nullptr) {
    if (shm != nullptr) wl_shm_destroy(shm);
    wl_registry_destroy(registry);
    wl_event_queue_destroy(queue);
    shm = nullptr;
    registry = nullptr;
    queue = nullptr;
    wlDisplay = nullptr;
  }
  if (standInLoaded) SDL_Vulkan_UnloadLibrary();
  standInLoaded = false;
}

Uint32 WindowFlags() { return standInLoaded ? SDL_WINDOW_VULKAN : 0; }

// Every compositor offers shared memory; a window whose surface SDL does not give cannot be shown.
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
  w->frames = new WindowSystemFrames;
  w->frames->surface = info.info.wl.surface;
  attached.push_back(w->frames);
  return true;
}

void Detach(NativeWindow* w) {
  if (w->frames == nullptr) return;
  for (WaylandBuffer& b : w->frames->buffers) Release(b);
  attached.erase(std::find(attached.begin(), attached.end(), w->frames));
  delete w->frames;
  w->frames = nullptr;
}

// No way of our own: SDL is given its one picture (compositors take the icon from the desktop entry that the
// app id names).
bool SetIcons(SDL_Window*, const PlatformIcon&) { return false; }

// Wayland has no dialog properties: SDL sets the parent on the toplevel, which exists only once shown.
void MarkDialog(SDL_Window*) {}
void ShownAsDialog(NativeWindow* w, NativeWindow* owner) { SDL_SetWindowModalFor(w->window, owner->window); }

// A kept dialog window, titled and sized anew; null when there is none.
SDL_Window* ReuseDialog(const char* title, int width, int height) {
  for (auto it = keptWindows.begin(); it != keptWindows.end(); ++it) {
    if (!it->dialog) continue;
    SDL_Window* window = it->window;
    keptWindows.erase(it);
    SDL_SetWindowTitle(window, title);
    SDL_SetWindowSize(window, width, height);
    return window;
  }
  return nullptr;
}

// SDL on Wayland leaves a destroyed window's decoration frame and toplevel behind, still pointing at the
// freed window: the compositor's next configure of that toplevel (a click on another window sends one)
// crashes the program. A window taken down is hidden instead and kept until SDL goes down.
void TakeDown(NativeWindow* w) {
  SDL_HideWindow(w->window);
  Detach(w);
  keptWindows.push_back({w->window, w->dialog});
}

std::uint8_t* FrameToFill(NativeWindow* w, int* width, int* height, int* pitch, Uint32* format) {
  WindowSystemFrames* f = w->frames;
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
  *format = SDL_PIXELFORMAT_XRGB8888;
  return static_cast<std::uint8_t*>(pick->pixels);
}

void ShowFrame(NativeWindow* w) {
  WindowSystemFrames* f = w->frames;
  if (f == nullptr || f->filling == nullptr) return;
  WaylandBuffer& b = *f->filling;
  f->filling = nullptr;
  wl_surface_attach(f->surface, b.buffer, 0, 0);
  wl_surface_damage(f->surface, 0, 0, b.width, b.height);
  wl_surface_commit(f->surface);
  b.busy = true;
  b.shownAt = ++framesShown;
  f->shown = &b;
  f->shownTicks = SDL_GetTicks64();
  wl_display_flush(wlDisplay);
}

// The compositor keeps the last buffer itself.
// Only the compositor takes a window away, and it asks first (a close).
Uint32 DestroyedElsewhere(const SDL_SysWMmsg&) { return 0; }

void Exposed(NativeWindow*) {}

// A focus or state change comes with a configure that SDL and the decorations answer on the surface (focus
// changes redraw the title bar). The compositor applies that only with a commit of the surface, and shows the
// title bar's previous picture, already freed, until then. The first frame's commit carries it.
void CommitAfterConfigure(NativeWindow* w) {
  if (w->frames == nullptr || !w->hasFrame) return;
  wl_surface_commit(w->frames->surface);
  wl_display_flush(wlDisplay);
}

int ConnectionFd() { return wlDisplay != nullptr ? wl_display_get_fd(wlDisplay) : -1; }

bool PrepareRead() {
  if (wlDisplay == nullptr) return true;
  DispatchOwn();
  ReleaseIdleSpares();
  if (wl_display_prepare_read(wlDisplay) != 0) return false;
  wl_display_flush(wlDisplay);
  return true;
}

void AfterEvents() {}

bool Lost() { return wlDisplay != nullptr && wl_display_get_error(wlDisplay) != 0; }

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

// SDL repeats a held key itself on Wayland, in its event pump: while one is down the wait must come back.
// It comes back too when an idle window's spare buffer is due to be given back (before the next wait).
constexpr int KeyRepeatLookMs = 10;

int PumpWithin() {
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  const int spare = UntilSpareRelease();
  if (std::any_of(state, state + count, [](Uint8 down) { return down != 0; })) {
    return spare >= 0 ? std::min(spare, KeyRepeatLookMs) : KeyRepeatLookMs;
  }
  return spare;
}

}  // namespace

namespace sdl_wayland {

const WindowSystem system{.opened = Opened,
                          .closing = Closing,
                          .windowFlags = WindowFlags,
                          .attach = Attach,
                          .setIcons = SetIcons,
                          .markDialog = MarkDialog,
                          .shownAsDialog = ShownAsDialog,
                          .reuseDialog = ReuseDialog,
                          .takeDown = TakeDown,
                          .destroyedElsewhere = DestroyedElsewhere,
                          .frameToFill = FrameToFill,
                          .showFrame = ShowFrame,
                          .exposed = Exposed,
                          .commitAfterConfigure = CommitAfterConfigure,
                          .connectionFd = ConnectionFd,
                          .prepareRead = PrepareRead,
                          .finishRead = FinishRead,
                          .pumpWithin = PumpWithin,
                          .pumpAfterEveryWait = true,
                          .lost = Lost,
                          .afterEvents = AfterEvents};

}  // namespace sdl_wayland
