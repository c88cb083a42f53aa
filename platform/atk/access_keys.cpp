// A key as the bridge's key listeners take it: ATK's key event, with the string a toolkit gives it.
#include "platform/atk/access_keys.h"

#include <xkbcommon/xkbcommon.h>

#include <string>

#include "platform/atk/access_util.h"

namespace atk_access {

namespace {

constexpr std::uint32_t ControlMask = 4;

// The text the key types when it types a visible character (or any with Control held), else the keysym's
// name ("Insert", "KP_Begin", "space"): what an AT matches its own keys by.
std::string KeyString(const KeyReport& key) {
  char typed[8] = {};
  if (xkb_keysym_to_utf8(key.keysym, typed, sizeof typed) > 1) {
    const gunichar c = g_utf8_get_char_validated(typed, -1);
    if ((key.modifiers & ControlMask) != 0 || (c != static_cast<gunichar>(-1) && c != static_cast<gunichar>(-2) &&
                                                g_unichar_isgraph(c))) {
      return typed;
    }
  }
  char name[64] = {};
  if (xkb_keysym_get_name(key.keysym, name, sizeof name) < 0) return {};
  return name;
}

}  // namespace

bool KeyTaken(const KeyReport& key) {
  std::string string = KeyString(key);
  AtkKeyEventStruct event{};
  event.type = key.pressed ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
  event.state = key.modifiers;
  event.keyval = key.keysym;
  event.length = static_cast<gint>(string.size());
  event.string = string.data();
  event.keycode = static_cast<guint16>(key.keycode);
  event.timestamp = key.timeMs;
  return KeyTakenByListeners(&event);
}

}  // namespace atk_access
