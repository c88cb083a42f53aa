// Real top-level windows: the backend's native-window entries (see platform/core/backend.h).
#pragma once

#include "platform/core/backend.h"

namespace sdl_window {

// Null when SDL cannot make the window; a display that is gone ends the program instead.
core::NativeWindow* Create(HWND owner, const char* title, int x, int y, int clientW, int clientH,
                           const core::PlatformIcon* icon, core::NativeWindow* ownedBy);
bool Position(core::NativeWindow* w, int* x, int* y);
void Destroy(core::NativeWindow* w);
void SetTitle(core::NativeWindow* w, const char* title);
void Present(core::NativeWindow* w, const core::Surface& picture);

}  // namespace sdl_window
