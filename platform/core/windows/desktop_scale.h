// The desktop's scale for programs unaware of it, applied in one place for every backend: every pixel of ours
// shows as scale x scale pixels of the screen, and the screen's pixels are counted in ours. A backend only
// says the factor (host::SetDesktopScale) and works in the screen's pixels; these calls stand for the
// backend's own where sizes, places or pictures cross.
#pragma once

#include "platform/core/backend.h"

namespace core::desktop_scale {

// The factor the backend said; 1 when it said none.
int Factor();
// A screen coordinate in the program's pixels (rounded down, also left of or above a window).
int Unscaled(int screenCoordinate);

void ScreenSize(int* width, int* height);
NativeWindow* CreateNative(HWND owner, const char* title, int x, int y, int clientW, int clientH,
                           const PlatformIcon* icon, NativeWindow* ownedBy);
bool NativePosition(NativeWindow* w, int* x, int* y);
// Shows the client surface, every pixel as a scale x scale block so that lines stay exact.
void Present(NativeWindow* w, const Surface& client);

}  // namespace core::desktop_scale
