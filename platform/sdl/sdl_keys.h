// Translating SDL's keys and modifiers into the layer's virtual keys and modifier bits.
#pragma once

#include <SDL.h>

#include "platform/win32.h"

// 0 for a key the layer does not know.
WPARAM VirtualKeyOf(const SDL_Keysym& key);
unsigned ModifiersOf(Uint16 sdlMods);
