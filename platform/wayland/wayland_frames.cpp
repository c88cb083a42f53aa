// Presenting on Wayland: wl_shm buffers, frame callbacks and buffer release.
//
// A compositor reads an attached buffer until it releases it (one that copies the pixels releases it at once,
// one that draws from it, as weston's pixman renderer does, only once the next buffer is attached). A window
// therefore needs a second buffer to draw into while one is shown, rarely a third. Frames are attached only
// when the compositor has asked for one (the frame callback), so that a window that draws faster than the
// screen shows only its newest picture, and a hidden window, which is asked for none, attaches nothing.
#include "platform/wayland/wayland_frames.h"

#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "platform/linux/xrgb.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_shm.h"

namespace wayland_frames {

namespace {

constexpr std::uint64_t SpareKeptMs = 1000;

unsigned long framesAttached = 0;

std::uint64_t NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::uint64_t>(t.tv_sec) * 1000 + static_cast<std::uint64_t>(t.tv_nsec) / 1000000;
}

void OnRelease(void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy = false; }
const wl_buffer_listener BufferListener = {.release = OnRelease};

void Release(ShmBuffer& b) {
  if (b.buffer != nullptr) wl_buffer_destroy(b.buffer);
  if (b.pixels != nullptr) munmap(b.pixels, b.size);
  b = ShmBuffer{};
}

bool Create(ShmBuffer& b, int width, int height) {
  const int pitch = width * 4;
  const std::size_t size = static_cast<std::size_t>(pitch) * height;
  int fd = -1;
  void* pixels = wayland_shm::Map("vexlora-frame", size, &fd);
  if (pixels == nullptr) return false;
  wl_shm_pool* pool = wl_shm_create_pool(wayland.shm, fd, static_cast<int32_t>(size));
  b.buffer = wl_shm_pool_create_buffer(pool, 0, width, height, pitch, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);  // the pool keeps its own reference
  b.pixels = pixels;
  b.size = size;
  b.width = width;
  b.height = height;
  b.pitch = pitch;
  wl_buffer_add_listener(b.buffer, &BufferListener, &b);
  return true;
}

bool FreeSpare(const FrameQueue& f, const ShmBuffer& b) {
  return b.buffer != nullptr && !b.busy && &b != f.shown && &b != f.pending;
}

// The buffer to draw the next frame into: the waiting one, else a free one of the right size (the newest),
// else a new one; when the compositor holds all of them, the one it got first is overwritten rather than the
// picture left stale.
ShmBuffer* BufferToFill(FrameQueue& f, int width, int height) {
  if (f.pending != nullptr && f.pending->width == width && f.pending->height == height) return f.pending;
  f.pending = nullptr;
  ShmBuffer* pick = nullptr;
  for (ShmBuffer& b : f.buffers) {
    if (b.buffer != nullptr && !b.busy && b.width == width && b.height == height &&
        (pick == nullptr || b.shownAt > pick->shownAt)) {
      pick = &b;
    }
  }
  for (ShmBuffer& b : f.buffers) {
    if (pick != nullptr) break;
    if (b.buffer == nullptr || (!b.busy && (b.width != width || b.height != height))) {
      Release(b);
      if (Create(b, width, height)) pick = &b;
    }
  }
  if (pick == nullptr) {
    // The compositor holds every buffer: the oldest one that is not on the screen is overwritten.
    for (ShmBuffer& b : f.buffers) {
      if (b.buffer == nullptr || b.width != width || b.height != height) continue;
      if (pick == nullptr || (&b != f.shown && (pick == f.shown || b.shownAt < pick->shownAt))) pick = &b;
    }
  }
  // A compositor that copies each frame hands every buffer back before the next: the others, free, go.
  for (ShmBuffer& b : f.buffers) {
    if (&b != pick && &b != f.shown && b.buffer != nullptr && !b.busy) Release(b);
  }
  return pick;
}

void OnFrameDone(void* data, wl_callback* callback, uint32_t);
const wl_callback_listener FrameListener = {.done = OnFrameDone};

// Attaches the waiting frame, asks for the next frame callback and commits.
void Attach(WaylandWindow* w) {
  FrameQueue& f = w->frames;
  ShmBuffer& b = *f.pending;
  f.pending = nullptr;
  wl_surface_attach(w->surface, b.buffer, 0, 0);
  if (wayland.compositorVersion >= 4) {
    wl_surface_damage_buffer(w->surface, 0, 0, b.width, b.height);
  } else {
    wl_surface_damage(w->surface, 0, 0, b.width, b.height);
  }
  f.frameCallback = wl_surface_frame(w->surface);
  wl_callback_add_listener(f.frameCallback, &FrameListener, w);
  wl_surface_commit(w->surface);
  b.busy = true;
  b.shownAt = ++framesAttached;
  f.shown = &b;
  f.shownMs = NowMs();
  wayland_connection::Flush();
}

void OnFrameDone(void* data, wl_callback* callback, uint32_t) {
  auto* w = static_cast<WaylandWindow*>(data);
  wl_callback_destroy(callback);
  w->frames.frameCallback = nullptr;
  if (w->frames.pending != nullptr) Attach(w);
}

}  // namespace

void Present(WaylandWindow* w, const core::Surface& picture) {
  const int width = std::min(picture.width, w->width), height = std::min(picture.height, w->height);
  if (width <= 0 || height <= 0) return;
  ShmBuffer* b = BufferToFill(w->frames, w->width, w->height);
  if (b == nullptr) return;
  CopyToXrgb(picture.px.data(), picture.width, static_cast<std::uint8_t*>(b->pixels), b->pitch, width, height);
  w->frames.pending = b;
  if (w->configured && w->frames.frameCallback == nullptr) Attach(w);
}

void Configured(WaylandWindow* w) {
  w->configured = true;
  if (w->frames.pending != nullptr && w->frames.frameCallback == nullptr) {
    Attach(w);
  } else {
    wl_surface_commit(w->surface);
  }
}

void Forget(WaylandWindow* w) {
  FrameQueue& f = w->frames;
  if (f.frameCallback != nullptr) wl_callback_destroy(f.frameCallback);
  for (ShmBuffer& b : f.buffers) Release(b);
  f = FrameQueue{};
}

int UntilSpareRelease() {
  const std::uint64_t now = NowMs();
  int within = -1;
  for (const WaylandWindow* w : wayland.windows) {
    const FrameQueue& f = w->frames;
    if (std::none_of(std::begin(f.buffers), std::end(f.buffers), [&f](const ShmBuffer& b) { return FreeSpare(f, b); })) {
      continue;
    }
    const std::uint64_t due = f.shownMs + SpareKeptMs;
    const int ms = due > now ? static_cast<int>(due - now) : 0;
    if (within < 0 || ms < within) within = ms;
  }
  return within;
}

void ReleaseIdleSpares() {
  const std::uint64_t now = NowMs();
  for (WaylandWindow* w : wayland.windows) {
    FrameQueue& f = w->frames;
    if (now - f.shownMs < SpareKeptMs) continue;
    for (ShmBuffer& b : f.buffers) {
      if (FreeSpare(f, b)) Release(b);
    }
  }
}

}  // namespace wayland_frames
