// Real top-level windows: the backend's native-window entries (see platform/core/backend.h).
#pragma once

#include "platform/core/backend.h"

namespace sdl_window {

// Null when SDL cannot make the window; a display that is gone ends the program instead.
NativeWindow* Create(HWND owner, const char* title, int x, int y, int clientW, int clientH, const PlatformIcon* icon,
                     NativeWindow* ownedBy);
bool Position(NativeWindow* w, int* x, int* y);
void Destroy(NativeWindow* w);
void SetTitle(NativeWindow* w, const char* title);
void Present(NativeWindow* w, const Surface& picture);

}  // namespace sdl_window
