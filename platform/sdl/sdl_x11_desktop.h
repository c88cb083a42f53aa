// What an X desktop says to our windows beyond SDL: its scale for programs unaware of it, icons in every size,
// and the kind of a dialog.
#pragma once

#include <SDL.h>

#include "platform/core/resources.h"

namespace sdl_x11_desktop {

// Factors beyond this are taken as a misconfiguration: the window would not fit any screen.
constexpr int MaxScale = 4;

// The whole factor by which the desktop enlarges a program that knows nothing of scaling, from the Xft.dpi of
// the X resources as XResourceManagerString gives them (96 dpi is 1, 192 is 2, rounded to the nearest whole
// factor); 1 when there are none (null) or they name no Xft.dpi.
int ScaleFromResources(const char* resources);

// Gives an X11 window its icon in every size (_NET_WM_ICON); false when the window is not on X11.
bool SetIcons(SDL_Window* window, const core::PlatformIcon& icon);
// Before its first show, marks a window as a modal dialog of the window it is transient for.
void MarkDialog(SDL_Window* window);

}  // namespace sdl_x11_desktop
