// Top-level windows on Wayland: a content surface and its libdecor frame.
//
// The compositor places windows itself and takes their icon from the desktop entry that the app id names, so
// a window's position and icon are not ours to give. Its size never changes: the frame's smallest and largest
// content sizes are both the client area's, and every configure is answered with that size.
#include "platform/wayland/wayland_window.h"

#include <algorithm>

#include "platform/core/host.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_frames.h"
#include "platform/wayland/wayland_input.h"
#include "platform/wayland/wayland_state.h"

using core::NativeWindow;

namespace wayland_window {

namespace {

// The name a desktop matches our windows to its entry by (as the X11 class is on X11).
constexpr const char* AppId = "vexlora";

void OnConfigure(libdecor_frame* frame, libdecor_configuration* configuration, void* data) {
  auto* w = static_cast<WaylandWindow*>(data);
  libdecor_window_state state = LIBDECOR_WINDOW_STATE_NONE;
  if (libdecor_configuration_get_window_state(configuration, &state)) {
    const bool active = (state & LIBDECOR_WINDOW_STATE_ACTIVE) != 0;
    // Assistive technology follows which window the compositor made active.
    if (active != w->active) {
      host::QueueInput(w->owner, host::MakeInput(active ? core::InputKind::Activate : core::InputKind::Deactivate));
    }
    w->active = active;
  }
  libdecor_state* size = libdecor_state_new(w->width, w->height);
  libdecor_frame_commit(frame, size, configuration);
  libdecor_state_free(size);
  wayland_frames::Configured(w);
}

// The close button, or the compositor's own way of closing a window.
void OnClose(libdecor_frame*, void* data) {
  auto* w = static_cast<WaylandWindow*>(data);
  host::QueueInput(w->owner, host::MakeInput(core::InputKind::Close));
}

// The decorations changed what they show (their surfaces apply that with ours).
void OnCommit(libdecor_frame*, void* data) { wl_surface_commit(static_cast<WaylandWindow*>(data)->surface); }

void OnDismissPopup(libdecor_frame*, const char*, void*) {}

// Its reserved members stay null.
libdecor_frame_interface FrameCallbacks() {
  libdecor_frame_interface callbacks{};
  callbacks.configure = OnConfigure;
  callbacks.close = OnClose;
  callbacks.commit = OnCommit;
  callbacks.dismiss_popup = OnDismissPopup;
  return callbacks;
}
libdecor_frame_interface FrameInterface = FrameCallbacks();

}  // namespace

NativeWindow* Create(HWND owner, const char* title, int, int, int clientW, int clientH, const core::PlatformIcon*,
                     NativeWindow* ownedBy) {
  if (!wayland.opened) return nullptr;
  auto* w = new WaylandWindow;
  w->owner = owner;
  w->dialog = ownedBy != nullptr;
  w->ownedBy = static_cast<WaylandWindow*>(ownedBy);
  w->width = std::max(clientW, 1);
  w->height = std::max(clientH, 1);
  w->surface = wl_compositor_create_surface(wayland.compositor);
  w->frame = libdecor_decorate(wayland.decor, w->surface, &FrameInterface, w);
  if (w->frame == nullptr) {
    wl_surface_destroy(w->surface);
    delete w;
    return nullptr;
  }
  libdecor_frame_set_app_id(w->frame, AppId);
  libdecor_frame_set_title(w->frame, title);
  // A fixed size; a dialog has a close button only.
  libdecor_frame_unset_capabilities(
      w->frame, static_cast<libdecor_capabilities>(LIBDECOR_ACTION_RESIZE | LIBDECOR_ACTION_FULLSCREEN |
                                                   (w->dialog ? LIBDECOR_ACTION_MINIMIZE : 0)));
  libdecor_frame_set_min_content_size(w->frame, w->width, w->height);
  libdecor_frame_set_max_content_size(w->frame, w->width, w->height);
  // Kept above its owner by the compositor (and given its keys, see wayland_input.cpp).
  if (w->ownedBy != nullptr) libdecor_frame_set_parent(w->frame, w->ownedBy->frame);
  libdecor_frame_map(w->frame);
  wayland.windows.push_back(w);
  wayland_connection::Flush();
  return w;
}

bool Position(NativeWindow*, int*, int*) { return false; }

void Destroy(NativeWindow* native) {
  auto* w = static_cast<WaylandWindow*>(native);
  if (w == nullptr) return;
  std::erase(wayland.windows, w);
  for (WaylandWindow* other : wayland.windows) {
    if (other->ownedBy == w) other->ownedBy = nullptr;
  }
  wayland_input::Forget(w);
  // The roles go before the surface they belong to.
  libdecor_frame_unref(w->frame);
  wl_surface_destroy(w->surface);
  wayland_frames::Forget(w);
  wayland_connection::Flush();
  delete w;
}

void SetTitle(NativeWindow* native, const char* title) {
  if (native == nullptr) return;
  libdecor_frame_set_title(static_cast<WaylandWindow*>(native)->frame, title);
  wayland_connection::Flush();
}

void Present(NativeWindow* native, const core::Surface& picture) {
  if (native != nullptr) wayland_frames::Present(static_cast<WaylandWindow*>(native), picture);
}

}  // namespace wayland_window
