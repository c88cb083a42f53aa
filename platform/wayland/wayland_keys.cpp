// Keys on Wayland as the layer's virtual keys.
#include "platform/wayland/wayland_keys.h"

#include <linux/input-event-codes.h>

namespace wayland_keys {

namespace {

// The letter printed on a key of a US keyboard, by its evdev code; 0 for other keys.
char LetterAt(std::uint32_t code) {
  static constexpr char Rows[][11] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr std::uint32_t RowStarts[] = {KEY_Q, KEY_A, KEY_Z};
  for (int row = 0; row < 3; ++row) {
    const std::uint32_t start = RowStarts[row];
    for (std::uint32_t i = 0; Rows[row][i] != '\0'; ++i) {
      if (code == start + i) return Rows[row][i];
    }
  }
  return 0;
}

}  // namespace

WPARAM VirtualKeyOf(xkb_state* state, std::uint32_t evdevCode) {
  const xkb_keysym_t symbol = xkb_state_key_get_one_sym(state, evdevCode + 8);  // xkb's codes are evdev's + 8
  // Letters follow the keyboard layout, as the label on the key says; a layout without Latin letters still
  // gives Ctrl+C and friends by the key's position.
  if (symbol >= XKB_KEY_a && symbol <= XKB_KEY_z) return 'A' + (symbol - XKB_KEY_a);
  if (symbol >= XKB_KEY_A && symbol <= XKB_KEY_Z) return 'A' + (symbol - XKB_KEY_A);
  const bool latin1 = symbol >= 0x20 && symbol <= 0xFF;
  if (!latin1 && LetterAt(evdevCode) != 0) return 'A' + (LetterAt(evdevCode) - 'a');
  // Digits are the top row's keys, whatever character the layout puts on them.
  if (evdevCode >= KEY_1 && evdevCode <= KEY_0) return evdevCode == KEY_0 ? '0' : '1' + (evdevCode - KEY_1);
  switch (symbol) {
    case XKB_KEY_BackSpace: return VK_BACK;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab: return VK_TAB;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter: return VK_RETURN;
    case XKB_KEY_Escape: return VK_ESCAPE;
    case XKB_KEY_space: return VK_SPACE;
    case XKB_KEY_Delete: return VK_DELETE;
    case XKB_KEY_Insert: return VK_INSERT;
    case XKB_KEY_Left: return VK_LEFT;
    case XKB_KEY_Right: return VK_RIGHT;
    case XKB_KEY_Up: return VK_UP;
    case XKB_KEY_Down: return VK_DOWN;
    case XKB_KEY_Home: return VK_HOME;
    case XKB_KEY_End: return VK_END;
    case XKB_KEY_F4: return VK_F4;
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R: return VK_SHIFT;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R: return VK_CONTROL;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R: return VK_MENU;
    default: return 0;
  }
}

}  // namespace wayland_keys
