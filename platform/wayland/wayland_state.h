// The Wayland backend's shared state: the connection with the globals it bound, and the windows. Owned by
// wayland_backend.cpp; every part of the backend runs on the window's thread.
#pragma once

#include <libdecor.h>
#include <wayland-client.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/linux/native_window.h"

// One piece of shared memory the compositor reads a frame from.
struct ShmBuffer {
  wl_buffer* buffer = nullptr;
  void* pixels = nullptr;
  std::size_t size = 0;
  int width = 0, height = 0, pitch = 0;
  bool busy = false;          // attached and not yet released by the compositor
  unsigned long shownAt = 0;  // order of attaching
};

// A window's frames on their way to the compositor (wayland_frames.cpp).
struct FrameQueue {
  static constexpr int MaxBuffers = 3;
  ShmBuffer buffers[MaxBuffers];
  ShmBuffer* pending = nullptr;  // filled, to be attached at the next frame callback (or the first configure)
  ShmBuffer* shown = nullptr;    // attached last
  wl_callback* frameCallback = nullptr;  // the compositor has not yet asked for the next frame
  std::uint64_t shownMs = 0;     // when the last frame was attached
};

struct WaylandWindow : core::NativeWindow {
  wl_surface* surface = nullptr;
  libdecor_frame* frame = nullptr;
  WaylandWindow* ownedBy = nullptr;
  int width = 0, height = 0;  // the client area, which never changes
  bool configured = false;    // the first configure has been answered: frames may be attached
  bool active = false;        // the compositor says it has the keyboard (xdg_toplevel's activated state)
  FrameQueue frames;
};

struct WaylandState {
  bool opened = false;
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  std::uint32_t compositorVersion = 0;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  wl_output* output = nullptr;
  wl_data_device_manager* dataDeviceManager = nullptr;
  libdecor* decor = nullptr;
  int screenWidth = 0, screenHeight = 0;  // the first output's current mode
  // Live windows in creation order.
  std::vector<WaylandWindow*> windows;

  // Our window whose content surface this is; null for any other surface (a decoration's, a cursor's).
  WaylandWindow* WindowOf(const wl_surface* surface) const {
    if (surface == nullptr) return nullptr;
    for (WaylandWindow* w : windows) {
      if (w->surface == surface) return w;
    }
    return nullptr;
  }
};

extern WaylandState wayland;
