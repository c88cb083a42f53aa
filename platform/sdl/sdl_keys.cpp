// Translating SDL's keys and modifiers into the layer's virtual keys and modifier bits.
#include "platform/sdl/sdl_keys.h"

#include "platform/core/host.h"

using core::ModAlt;
using core::ModCtrl;
using core::ModShift;

WPARAM VirtualKeyOf(const SDL_Keysym& key) {
  // Letters follow the keyboard layout, as the label on the key says; a layout without Latin letters
  // still gives Ctrl+C and friends by the key's position.
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return 'A' + (key.sym - SDLK_a);
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z && !(key.sym >= 0 && key.sym < 0x80)) {
    return 'A' + (key.scancode - SDL_SCANCODE_A);
  }
  // Digits are the top row's keys, whatever character the layout puts on them.
  if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9) return '1' + (key.scancode - SDL_SCANCODE_1);
  if (key.scancode == SDL_SCANCODE_0) return '0';
  switch (key.sym) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_F4: return VK_F4;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    default: return 0;
  }
}

unsigned ModifiersOf(Uint16 sdlMods) {
  unsigned mods = 0;
  if (sdlMods & KMOD_SHIFT) mods |= ModShift;
  if (sdlMods & KMOD_CTRL) mods |= ModCtrl;
  if (sdlMods & KMOD_ALT) mods |= ModAlt;
  return mods;
}
