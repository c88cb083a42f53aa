// Top-level windows on Wayland: a content surface decorated by libdecor (its title bar and buttons drawn by
// libdecor's plugin, or by the compositor where it offers that). The backend's native-window entries.
#pragma once

#include "platform/core/backend.h"

namespace wayland_window {

core::NativeWindow* Create(HWND owner, const char* title, int x, int y, int clientW, int clientH,
                           const core::PlatformIcon* icon, core::NativeWindow* ownedBy);
// Wayland tells a client nothing of where its windows are.
bool Position(core::NativeWindow* w, int* x, int* y);
void Destroy(core::NativeWindow* w);
void SetTitle(core::NativeWindow* w, const char* title);
void Present(core::NativeWindow* w, const core::Surface& picture);

}  // namespace wayland_window
