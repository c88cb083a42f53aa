// What the accessibility module (platform/atk/atk_access.h) needs of SDL: where a window's client area is on
// the screen, and SDL's keys as the X server names them.
#pragma once

#include <SDL.h>

namespace sdl_access {

// Starts the module with SDL's hooks; once SDL is up.
void Open();
// True when assistive technology took the key for itself: it is not handed on, nor the text it types.
bool KeyTaken(const SDL_KeyboardEvent& key);
// True for the text of the last key press when assistive technology took that key.
bool TextOfTakenKey();

}  // namespace sdl_access
