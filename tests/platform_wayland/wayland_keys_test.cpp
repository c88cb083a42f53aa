// Keys pressed on keyboards of several layouts, as the compositor's keymap makes them: letters as their label
// says, or by their place where the layout has no Latin letters; digits by their place in the top row.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <string>

#include "platform/wayland/wayland_keys.h"

namespace {

// One press and the virtual key expected from it: `code` is the kernel's number for the key's
// place, whatever the layout prints there, and a `key` of 0 means the press gives no virtual key.
struct KeyCase {
  const char* layout;
  std::uint32_t code;  // evdev
  bool shift;
  WPARAM key;
};

// Owns a libxkbcommon context, keymap and state for one layout. Copying is deleted because two
// copies would each drop the same three references.
class Keyboard {
 public:
  explicit Keyboard(const char* layout) {
    context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names{"evdev", "pc105", layout, "", ""};
    // Each step runs only if the one before it succeeded, so a layout that cannot be compiled
    // leaves state() null, which the caller has to check.
    keymap_ = context_ != nullptr ? xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    state_ = keymap_ != nullptr ? xkb_state_new(keymap_) : nullptr;
  }
  // The unref functions ignore null, so a half-built keyboard is released the same way.
  ~Keyboard() {
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
  }
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  xkb_state* state() const { return state_; }
  // XKB keycodes are evdev codes plus 8, so left Shift, 42, goes in as 50. VirtualKeyOf is given
  // the evdev code without that offset.
  void Shift(bool down) { xkb_state_update_key(state_, KEY_LEFTSHIFT + 8, down ? XKB_KEY_DOWN : XKB_KEY_UP); }

 private:
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
};

TEST(WaylandKeys, FollowTheLayoutForLettersAndThePlaceForDigits) {
  const KeyCase cases[] = {
      {"us", KEY_A, false, 'A'},        {"us", KEY_A, true, 'A'},         {"us", KEY_C, false, 'C'},
      {"fr", KEY_Q, false, 'A'},        {"fr", KEY_A, false, 'Q'},        {"de", KEY_Y, false, 'Z'},
      {"ru", KEY_C, false, 'C'},        {"ru", KEY_V, false, 'V'},        {"us", KEY_1, false, '1'},
      {"us", KEY_0, true, '0'},         {"fr", KEY_1, false, '1'},        {"fr", KEY_2, false, '2'},
      {"fr", KEY_0, false, '0'},        {"us", KEY_ENTER, false, VK_RETURN},
      {"us", KEY_KPENTER, false, VK_RETURN}, {"us", KEY_ESC, false, VK_ESCAPE},
      {"us", KEY_BACKSPACE, false, VK_BACK}, {"us", KEY_TAB, false, VK_TAB},
      {"us", KEY_TAB, true, VK_TAB},    {"us", KEY_SPACE, false, VK_SPACE},
      {"us", KEY_DELETE, false, VK_DELETE}, {"us", KEY_HOME, false, VK_HOME},
      {"us", KEY_END, false, VK_END},   {"us", KEY_LEFT, false, VK_LEFT},
      {"us", KEY_RIGHT, false, VK_RIGHT}, {"us", KEY_F4, false, VK_F4},
      {"us", KEY_LEFTALT, false, VK_MENU}, {"us", KEY_LEFTCTRL, false, VK_CONTROL},
      {"us", KEY_RIGHTSHIFT, false, VK_SHIFT}, {"us", KEY_F5, false, 0},
      {"us", KEY_COMMA, false, 0},
  };
  // A new keyboard for each case keeps a held Shift from leaking into the next one.
  for (const KeyCase& c : cases) {
    Keyboard keyboard(c.layout);
    ASSERT_NE(keyboard.state(), nullptr) << "no keymap for the layout " << c.layout;
    keyboard.Shift(c.shift);
    EXPECT_EQ(wayland_keys::VirtualKeyOf(keyboard.state(), c.code), c.key)
        << c.layout << " key " << c.code << (c.shift ? " with Shift" : "");
  }
}

}  // namespace
