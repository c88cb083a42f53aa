// The SDL backend's side of the accessibility module: the screen position of a window's client area, and
// SDL's key events as X keysyms, keycodes and modifier masks, which is how assistive technology names keys.
#include "platform/sdl/sdl_access.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include "platform/atk/atk_access.h"
#include "platform/sdl/sdl_backend_state.h"

namespace {

// A key by its place on the keyboard: the Linux input code of that place and, for a key that types no
// character, its keysym (a keypad key's with Num Lock off as well). X numbers a place's keycode as its input
// code plus 8.
struct Place {
  // The physical place, whatever the layout prints on it; PlaceOf searches by this.
  SDL_Scancode scancode;
  unsigned short code;
  // Left at NoSymbol for a key that types a character, which tells KeysymOf to take the name from
  // the layout instead.
  xkb_keysym_t keysym = XKB_KEY_NoSymbol;
  // Set only for the keypad's digits and its decimal key. The other keypad keys mean the same with
  // Num Lock on or off.
  xkb_keysym_t withoutNumLock = XKB_KEY_NoSymbol;
};

// Each scancode appears once and the order does not matter. A character key lists only its place:
// on a German layout the key at SDL_SCANCODE_Y types z, so it is reported with the keycode of
// KEY_Y, 21 + 8 = 29, and the keysym of z.
constexpr Place Places[] = {
    {SDL_SCANCODE_A, KEY_A}, {SDL_SCANCODE_B, KEY_B}, {SDL_SCANCODE_C, KEY_C}, {SDL_SCANCODE_D, KEY_D},
    {SDL_SCANCODE_E, KEY_E}, {SDL_SCANCODE_F, KEY_F}, {SDL_SCANCODE_G, KEY_G}, {SDL_SCANCODE_H, KEY_H},
    {SDL_SCANCODE_I, KEY_I}, {SDL_SCANCODE_J, KEY_J}, {SDL_SCANCODE_K, KEY_K}, {SDL_SCANCODE_L, KEY_L},
    {SDL_SCANCODE_M, KEY_M}, {SDL_SCANCODE_N, KEY_N}, {SDL_SCANCODE_O, KEY_O}, {SDL_SCANCODE_P, KEY_P},
    {SDL_SCANCODE_Q, KEY_Q}, {SDL_SCANCODE_R, KEY_R}, {SDL_SCANCODE_S, KEY_S}, {SDL_SCANCODE_T, KEY_T},
    {SDL_SCANCODE_U, KEY_U}, {SDL_SCANCODE_V, KEY_V}, {SDL_SCANCODE_W, KEY_W}, {SDL_SCANCODE_X, KEY_X},
    {SDL_SCANCODE_Y, KEY_Y}, {SDL_SCANCODE_Z, KEY_Z}, {SDL_SCANCODE_1, KEY_1}, {SDL_SCANCODE_2, KEY_2},
    {SDL_SCANCODE_3, KEY_3}, {SDL_SCANCODE_4, KEY_4}, {SDL_SCANCODE_5, KEY_5}, {SDL_SCANCODE_6, KEY_6},
    {SDL_SCANCODE_7, KEY_7}, {SDL_SCANCODE_8, KEY_8}, {SDL_SCANCODE_9, KEY_9}, {SDL_SCANCODE_0, KEY_0},
    {SDL_SCANCODE_SPACE, KEY_SPACE}, {SDL_SCANCODE_MINUS, KEY_MINUS}, {SDL_SCANCODE_EQUALS, KEY_EQUAL},
    {SDL_SCANCODE_LEFTBRACKET, KEY_LEFTBRACE}, {SDL_SCANCODE_RIGHTBRACKET, KEY_RIGHTBRACE},
    {SDL_SCANCODE_BACKSLASH, KEY_BACKSLASH}, {SDL_SCANCODE_SEMICOLON, KEY_SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, KEY_APOSTROPHE}, {SDL_SCANCODE_GRAVE, KEY_GRAVE}, {SDL_SCANCODE_COMMA, KEY_COMMA},
    {SDL_SCANCODE_PERIOD, KEY_DOT}, {SDL_SCANCODE_SLASH, KEY_SLASH}, {SDL_SCANCODE_NONUSBACKSLASH, KEY_102ND},
    {SDL_SCANCODE_RETURN, KEY_ENTER, XKB_KEY_Return}, {SDL_SCANCODE_ESCAPE, KEY_ESC, XKB_KEY_Escape},
    {SDL_SCANCODE_BACKSPACE, KEY_BACKSPACE, XKB_KEY_BackSpace}, {SDL_SCANCODE_TAB, KEY_TAB, XKB_KEY_Tab},
    {SDL_SCANCODE_CAPSLOCK, KEY_CAPSLOCK, XKB_KEY_Caps_Lock}, {SDL_SCANCODE_F1, KEY_F1, XKB_KEY_F1},
    {SDL_SCANCODE_F2, KEY_F2, XKB_KEY_F2}, {SDL_SCANCODE_F3, KEY_F3, XKB_KEY_F3},
    {SDL_SCANCODE_F4, KEY_F4, XKB_KEY_F4}, {SDL_SCANCODE_F5, KEY_F5, XKB_KEY_F5},
    {SDL_SCANCODE_F6, KEY_F6, XKB_KEY_F6}, {SDL_SCANCODE_F7, KEY_F7, XKB_KEY_F7},
    {SDL_SCANCODE_F8, KEY_F8, XKB_KEY_F8}, {SDL_SCANCODE_F9, KEY_F9, XKB_KEY_F9},
    {SDL_SCANCODE_F10, KEY_F10, XKB_KEY_F10}, {SDL_SCANCODE_F11, KEY_F11, XKB_KEY_F11},
    {SDL_SCANCODE_F12, KEY_F12, XKB_KEY_F12}, {SDL_SCANCODE_PRINTSCREEN, KEY_SYSRQ, XKB_KEY_Print},
    {SDL_SCANCODE_SCROLLLOCK, KEY_SCROLLLOCK, XKB_KEY_Scroll_Lock}, {SDL_SCANCODE_PAUSE, KEY_PAUSE, XKB_KEY_Pause},
    {SDL_SCANCODE_INSERT, KEY_INSERT, XKB_KEY_Insert}, {SDL_SCANCODE_HOME, KEY_HOME, XKB_KEY_Home},
    {SDL_SCANCODE_PAGEUP, KEY_PAGEUP, XKB_KEY_Prior}, {SDL_SCANCODE_DELETE, KEY_DELETE, XKB_KEY_Delete},
    {SDL_SCANCODE_END, KEY_END, XKB_KEY_End}, {SDL_SCANCODE_PAGEDOWN, KEY_PAGEDOWN, XKB_KEY_Next},
    {SDL_SCANCODE_RIGHT, KEY_RIGHT, XKB_KEY_Right}, {SDL_SCANCODE_LEFT, KEY_LEFT, XKB_KEY_Left},
    {SDL_SCANCODE_DOWN, KEY_DOWN, XKB_KEY_Down}, {SDL_SCANCODE_UP, KEY_UP, XKB_KEY_Up},
    {SDL_SCANCODE_APPLICATION, KEY_COMPOSE, XKB_KEY_Menu}, {SDL_SCANCODE_NUMLOCKCLEAR, KEY_NUMLOCK, XKB_KEY_Num_Lock},
    {SDL_SCANCODE_KP_DIVIDE, KEY_KPSLASH, XKB_KEY_KP_Divide},
    {SDL_SCANCODE_KP_MULTIPLY, KEY_KPASTERISK, XKB_KEY_KP_Multiply},
    {SDL_SCANCODE_KP_MINUS, KEY_KPMINUS, XKB_KEY_KP_Subtract}, {SDL_SCANCODE_KP_PLUS, KEY_KPPLUS, XKB_KEY_KP_Add},
    {SDL_SCANCODE_KP_ENTER, KEY_KPENTER, XKB_KEY_KP_Enter},
    {SDL_SCANCODE_KP_1, KEY_KP1, XKB_KEY_KP_1, XKB_KEY_KP_End},
    {SDL_SCANCODE_KP_2, KEY_KP2, XKB_KEY_KP_2, XKB_KEY_KP_Down},
    {SDL_SCANCODE_KP_3, KEY_KP3, XKB_KEY_KP_3, XKB_KEY_KP_Next},
    {SDL_SCANCODE_KP_4, KEY_KP4, XKB_KEY_KP_4, XKB_KEY_KP_Left},
    {SDL_SCANCODE_KP_5, KEY_KP5, XKB_KEY_KP_5, XKB_KEY_KP_Begin},
    {SDL_SCANCODE_KP_6, KEY_KP6, XKB_KEY_KP_6, XKB_KEY_KP_Right},
    {SDL_SCANCODE_KP_7, KEY_KP7, XKB_KEY_KP_7, XKB_KEY_KP_Home},
    {SDL_SCANCODE_KP_8, KEY_KP8, XKB_KEY_KP_8, XKB_KEY_KP_Up},
    {SDL_SCANCODE_KP_9, KEY_KP9, XKB_KEY_KP_9, XKB_KEY_KP_Prior},
    {SDL_SCANCODE_KP_0, KEY_KP0, XKB_KEY_KP_0, XKB_KEY_KP_Insert},
    {SDL_SCANCODE_KP_PERIOD, KEY_KPDOT, XKB_KEY_KP_Decimal, XKB_KEY_KP_Delete},
    {SDL_SCANCODE_LCTRL, KEY_LEFTCTRL, XKB_KEY_Control_L}, {SDL_SCANCODE_LSHIFT, KEY_LEFTSHIFT, XKB_KEY_Shift_L},
    {SDL_SCANCODE_LALT, KEY_LEFTALT, XKB_KEY_Alt_L}, {SDL_SCANCODE_LGUI, KEY_LEFTMETA, XKB_KEY_Super_L},
    {SDL_SCANCODE_RCTRL, KEY_RIGHTCTRL, XKB_KEY_Control_R}, {SDL_SCANCODE_RSHIFT, KEY_RIGHTSHIFT, XKB_KEY_Shift_R},
    {SDL_SCANCODE_RALT, KEY_RIGHTALT, XKB_KEY_Alt_R}, {SDL_SCANCODE_RGUI, KEY_RIGHTMETA, XKB_KEY_Super_R},
};

// KEY_A is 30, for example, so X's keycode for that place is 38.
constexpr unsigned EvdevToX = 8;

// Null for a key the table lacks; such a key can still get a keysym from its character. The
// pointer leads into the constant table, so it never expires.
const Place* PlaceOf(SDL_Scancode scancode) {
  for (const Place& p : Places) {
    if (p.scancode == scancode) return &p;
  }
  return nullptr;
}

// X's modifier mask: Shift, Lock, Control, Mod1 (Alt), Mod2 (Num Lock), Mod4 (Super).
std::uint32_t MaskOf(Uint16 mods) {
  // The shifts are X's bit numbers, and bit 5 (Mod3) is never set. SDL's masks cover the left and
  // right key together: Ctrl and Shift held give 4 + 1 = 5, whichever side they are on.
  std::uint32_t mask = 0;
  if (mods & KMOD_SHIFT) mask |= 1u << 0;
  if (mods & KMOD_CAPS) mask |= 1u << 1;
  if (mods & KMOD_CTRL) mask |= 1u << 2;
  if (mods & KMOD_ALT) mask |= 1u << 3;
  if (mods & KMOD_NUM) mask |= 1u << 4;
  if (mods & KMOD_GUI) mask |= 1u << 6;
  return mask;
}

// A key that types a character is named by that character in the keyboard's layout (as SDL reports it), in
// capitals when Shift or Caps Lock makes a capital of it.
xkb_keysym_t KeysymOf(const SDL_Keysym& key, const Place* place) {
  if (place != nullptr && place->keysym != XKB_KEY_NoSymbol) {
    const bool numLock = (key.mod & KMOD_NUM) != 0;
    // Keypad 7 gives KP_7 with Num Lock on and KP_Home with it off, while keypad minus has no
    // second name and stays KP_Subtract. Shift plays no part here.
    return place->withoutNumLock != XKB_KEY_NoSymbol && !numLock ? place->withoutNumLock : place->keysym;
  }
  // SDL sets this mask bit in key codes that stand for no character, and codes below 0x20 are
  // control characters. Neither may go to the Unicode conversion below, so such a key stays
  // unnamed unless the table names it.
  if ((key.sym & SDLK_SCANCODE_MASK) != 0 || key.sym < 0x20) return XKB_KEY_NoSymbol;
  const xkb_keysym_t keysym = xkb_utf32_to_keysym(static_cast<uint32_t>(key.sym));
  // Shift and Caps Lock cancel each other: either one alone turns a into A, both together leave a.
  const bool shifted = ((key.mod & KMOD_SHIFT) != 0) != ((key.mod & KMOD_CAPS) != 0);
  // A character without a capital form keeps its keysym, so Shift with the 1 key is still reported
  // as 1, with Shift in the modifier mask.
  return shifted ? xkb_keysym_to_upper(keysym) : keysym;
}

// SDL gives an X11 window's client area's place on the screen.
bool ClientOrigin(HWND top, int* x, int* y) {
  for (const SdlWindow* w : sdlBackend.windows) {
    // The accessibility module knows a window by its layer handle, SDL by its own pointer; the
    // backend's window list links the two.
    if (w->owner != top) continue;
    SDL_GetWindowPosition(w->window, x, y);
    return true;
  }
  // No SDL window belongs to this handle; the outputs are left untouched.
  return false;
}

// Carries the verdict on a key press to the text event that SDL sends separately after it. It is a
// plain bool, so KeyTaken and TextOfTakenKey must run on the same thread.
bool textTaken = false;

}  // namespace

namespace sdl_access {

void Open() {
  // Only the position hook is filled in; anything else in the struct keeps its default.
  atk_access::BackendHooks hooks;
  hooks.clientOrigin = ClientOrigin;
  atk_access::Open(hooks);
}

// Describes the key in X's terms and asks the accessibility module whether it consumes it. Call it
// for a key event before TextOfTakenKey is asked about the text that key typed.
bool KeyTaken(const SDL_KeyboardEvent& key) {
  const Place* place = PlaceOf(key.keysym.scancode);
  atk_access::KeyReport report;
  report.pressed = key.type == SDL_KEYDOWN;
  report.keysym = KeysymOf(key.keysym, place);
  // 0 stands for a place the table does not know.
  report.keycode = place != nullptr ? place->code + EvdevToX : 0;
  report.modifiers = MaskOf(key.keysym.mod);
  report.timeMs = key.timestamp;
  // A key without a keysym is never offered to the module and counts as not taken.
  const bool taken = report.keysym != XKB_KEY_NoSymbol && atk_access::KeyConsumed(report);
  // Only a press sets the flag, so releasing another key before the text arrives does not change
  // the verdict. Every press overwrites it: a taken F5, which types nothing, cannot swallow the
  // text of the next key.
  if (report.pressed) textTaken = taken;
  return taken;
}

bool TextOfTakenKey() {
  const bool taken = textTaken;
  // Reading clears the flag, so one taken press holds back one text event and later text passes.
  textTaken = false;
  return taken;
}

}  // namespace sdl_access
