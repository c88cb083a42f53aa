// The seat's pointer and keyboard as the layer's input.
//
// The keys go to the window the keyboard is on. That may be a surface that is not our content but the
// decorations': weston (10, and the versions before it) gives the keyboard to the subsurface that was clicked,
// a title bar included, where other compositors keep it on the window (swaywm/sway#5904 compares the two).
// The keys then go to the window the compositor has made active. And a window that owns a dialog hands its
// keys to the dialog, as a modal message box takes the keyboard from its owner on any desktop.
#include "platform/wayland/wayland_input.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstring>

#include "platform/atk/atk_access.h"
#include "platform/core/host.h"
#include "platform/linux/event_wait.h"
#include "platform/wayland/wayland_cursor.h"
#include "platform/wayland/wayland_keys.h"
#include "platform/wayland/wayland_state.h"

using core::InputKind;

namespace wayland_input {

namespace {

wl_pointer* pointer = nullptr;
wl_keyboard* keyboard = nullptr;
std::uint32_t latestSerial = 0;

WaylandWindow* pointerWindow = nullptr;
const wl_surface* keyboardSurface = nullptr;  // whatever surface has the keyboard, ours or not

xkb_context* xkb = nullptr;
xkb_keymap* keymap = nullptr;
xkb_state* keyState = nullptr;

// The held key that repeats, with the compositor's rate (per second) and delay (ms).
const int repeatTimer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
std::uint32_t repeatingKey = 0;  // evdev code; 0: none
int repeatRate = 25, repeatDelay = 600;

void Queue(WaylandWindow* w, InputKind kind, int x = 0, int y = 0, WPARAM key = 0, unsigned mods = 0,
           std::string text = {}) {
  host::QueueInput(w->owner, host::MakeInput(kind, x, y, key, mods, std::move(text)));
}

unsigned Modifiers() {
  if (keyState == nullptr) return 0;
  unsigned mods = 0;
  if (xkb_state_mod_name_is_active(keyState, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0) mods |= core::ModShift;
  if (xkb_state_mod_name_is_active(keyState, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0) mods |= core::ModCtrl;
  if (xkb_state_mod_name_is_active(keyState, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0) mods |= core::ModAlt;
  return mods;
}

// Where the keys go (see the top of this file); null when none of our windows has the keyboard.
WaylandWindow* KeyTarget() {
  WaylandWindow* target = nullptr;
  if (keyboardSurface != nullptr) {
    target = wayland.WindowOf(keyboardSurface);
    for (WaylandWindow* w : wayland.windows) {
      if (target == nullptr && w->active) target = w;
    }
  }
  for (bool handed = true; target != nullptr && handed;) {
    handed = false;
    for (auto it = wayland.windows.rbegin(); it != wayland.windows.rend(); ++it) {
      if ((*it)->ownedBy != target) continue;
      target = *it;
      handed = true;
      break;
    }
  }
  return target;
}

// --- pointer

// Where the pointer is on its window, for the button's event.
wl_fixed_t pointerX = 0, pointerY = 0;

void OnPointerEnter(void*, wl_pointer* p, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
  latestSerial = serial;
  pointerWindow = wayland.WindowOf(surface);
  if (pointerWindow == nullptr) return;  // the decorations' own surfaces set their own pointer
  pointerX = x;
  pointerY = y;
  wayland_cursor::ShowArrow(p, serial);
  Queue(pointerWindow, InputKind::MouseMove, wl_fixed_to_int(x), wl_fixed_to_int(y), 0, Modifiers());
}
void OnPointerLeave(void*, wl_pointer*, uint32_t serial, wl_surface*) {
  latestSerial = serial;
  pointerWindow = nullptr;
}
void OnPointerMotion(void*, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
  if (pointerWindow == nullptr) return;
  pointerX = x;
  pointerY = y;
  Queue(pointerWindow, InputKind::MouseMove, wl_fixed_to_int(x), wl_fixed_to_int(y), 0, Modifiers());
}
void OnPointerButton(void*, wl_pointer*, uint32_t serial, uint32_t, uint32_t button, uint32_t state) {
  latestSerial = serial;
  if (pointerWindow == nullptr || button != BTN_LEFT) return;
  Queue(pointerWindow, state == WL_POINTER_BUTTON_STATE_PRESSED ? InputKind::MouseDown : InputKind::MouseUp,
        wl_fixed_to_int(pointerX), wl_fixed_to_int(pointerY), 0, Modifiers());
}
void OnPointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void OnPointerFrame(void*, wl_pointer*) {}
void OnPointerAxisSource(void*, wl_pointer*, uint32_t) {}
void OnPointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void OnPointerAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
const wl_pointer_listener PointerListener = {.enter = OnPointerEnter,
                                             .leave = OnPointerLeave,
                                             .motion = OnPointerMotion,
                                             .button = OnPointerButton,
                                             .axis = OnPointerAxis,
                                             .frame = OnPointerFrame,
                                             .axis_source = OnPointerAxisSource,
                                             .axis_stop = OnPointerAxisStop,
                                             .axis_discrete = OnPointerAxisDiscrete,
                                             .axis_value120 = nullptr};

// --- keyboard

void StopRepeat() {
  repeatingKey = 0;
  const itimerspec off{};
  timerfd_settime(repeatTimer, 0, &off, nullptr);
}

void StartRepeat(std::uint32_t code) {
  if (repeatRate <= 0 || keymap == nullptr || !xkb_keymap_key_repeats(keymap, code + 8)) return;
  repeatingKey = code;
  itimerspec at{};
  at.it_value.tv_sec = repeatDelay / 1000;
  at.it_value.tv_nsec = static_cast<long>(repeatDelay % 1000) * 1000000;
  const long interval = 1000000000L / repeatRate;
  at.it_interval.tv_sec = interval / 1000000000L;
  at.it_interval.tv_nsec = interval % 1000000000L;
  timerfd_settime(repeatTimer, 0, &at, nullptr);
}

// Assistive technology hears the key first, as xkbcommon names it (the X keysym, keycode and modifier mask of
// a standard keymap), and may take it for itself (one of Orca's commands).
bool TakenByAssistiveTechnology(std::uint32_t code, bool pressed, std::uint32_t timeMs) {
  atk_access::KeyReport key;
  key.pressed = pressed;
  key.keysym = xkb_state_key_get_one_sym(keyState, code + 8);
  key.keycode = code + 8;
  key.modifiers = xkb_state_serialize_mods(keyState, XKB_STATE_MODS_EFFECTIVE);
  key.timeMs = timeMs;
  return key.keysym != XKB_KEY_NoSymbol && atk_access::KeyConsumed(key);
}

std::uint32_t NowMs() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// A key press (or its repeat): the key, and the character it types, if any.
void Press(std::uint32_t code, std::uint32_t timeMs) {
  WaylandWindow* target = KeyTarget();
  if (target == nullptr || keyState == nullptr) return;
  if (TakenByAssistiveTechnology(code, true, timeMs)) return;
  const xkb_keycode_t keycode = code + 8;  // xkb's codes are evdev's offset by 8
  const WPARAM vk = wayland_keys::VirtualKeyOf(keyState, code);
  const unsigned mods = Modifiers();
  if (vk != 0) Queue(target, InputKind::KeyDown, 0, 0, vk, mods);
  char text[16] = "";
  xkb_state_key_get_utf8(keyState, keycode, text, sizeof text);
  // Control characters are keys (Return, Backspace, Ctrl+C), not text.
  const auto first = static_cast<unsigned char>(text[0]);
  if (first >= 0x20 && first != 0x7F) Queue(target, InputKind::Text, 0, 0, 0, mods, text);
}

void OnKeymap(void*, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
    close(fd);
    return;
  }
  if (xkb == nullptr) xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  void* text = xkb != nullptr ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
  close(fd);
  if (text == MAP_FAILED) return;
  xkb_keymap* fresh = xkb_keymap_new_from_buffer(xkb, static_cast<const char*>(text),
                                                 strnlen(static_cast<const char*>(text), size),
                                                 XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  if (fresh == nullptr) return;
  xkb_state_unref(keyState);
  xkb_keymap_unref(keymap);
  keymap = fresh;
  keyState = xkb_state_new(keymap);
}
void OnKeyboardEnter(void*, wl_keyboard*, uint32_t serial, wl_surface* surface, wl_array*) {
  latestSerial = serial;
  keyboardSurface = surface;
}
void OnKeyboardLeave(void*, wl_keyboard*, uint32_t serial, wl_surface*) {
  latestSerial = serial;
  keyboardSurface = nullptr;
  StopRepeat();
}
void OnKey(void*, wl_keyboard*, uint32_t serial, uint32_t time, uint32_t code, uint32_t state) {
  latestSerial = serial;
  if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
    Press(code, time);
    StartRepeat(code);
    return;
  }
  if (code == repeatingKey) StopRepeat();
  WaylandWindow* target = KeyTarget();
  if (target == nullptr || keyState == nullptr) return;
  if (TakenByAssistiveTechnology(code, false, time)) return;
  const WPARAM vk = wayland_keys::VirtualKeyOf(keyState, code);
  if (vk != 0) Queue(target, InputKind::KeyUp, 0, 0, vk, Modifiers());
}
void OnModifiers(void*, wl_keyboard*, uint32_t serial, uint32_t depressed, uint32_t latched, uint32_t locked,
                 uint32_t group) {
  latestSerial = serial;
  if (keyState != nullptr) xkb_state_update_mask(keyState, depressed, latched, locked, 0, 0, group);
}
void OnRepeatInfo(void*, wl_keyboard*, int32_t rate, int32_t delay) {
  repeatRate = rate;
  repeatDelay = delay;
}
const wl_keyboard_listener KeyboardListener = {.keymap = OnKeymap,
                                               .enter = OnKeyboardEnter,
                                               .leave = OnKeyboardLeave,
                                               .key = OnKey,
                                               .modifiers = OnModifiers,
                                               .repeat_info = OnRepeatInfo};

// The repeat timer in the window's wait: each expiry repeats the held key once (a late wait repeats it once).
void PrepareRepeat(void*, std::vector<pollfd>* fds, int*) { fds->push_back({repeatTimer, POLLIN, 0}); }
void DispatchRepeat(void*, const pollfd* fds, std::size_t count) {
  if (count == 0 || (fds[0].revents & POLLIN) == 0) return;
  std::uint64_t expiries = 0;
  if (read(repeatTimer, &expiries, sizeof expiries) != static_cast<ssize_t>(sizeof expiries)) return;
  if (repeatingKey != 0) Press(repeatingKey, NowMs());
}
int sourceTag;

// --- seat

// Version 3 of the seat gave the pointer and keyboard their release request.
void Release(wl_pointer* p) {
  if (wl_pointer_get_version(p) >= WL_POINTER_RELEASE_SINCE_VERSION) {
    wl_pointer_release(p);
  } else {
    wl_pointer_destroy(p);
  }
}
void Release(wl_keyboard* k) {
  if (wl_keyboard_get_version(k) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
    wl_keyboard_release(k);
  } else {
    wl_keyboard_destroy(k);
  }
}

void OnCapabilities(void*, wl_seat* seat, uint32_t capabilities) {
  const bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (hasPointer && pointer == nullptr) {
    pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(pointer, &PointerListener, nullptr);
  } else if (!hasPointer && pointer != nullptr) {
    Release(pointer);
    pointer = nullptr;
    pointerWindow = nullptr;
  }
  if (hasKeyboard && keyboard == nullptr) {
    keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(keyboard, &KeyboardListener, nullptr);
  } else if (!hasKeyboard && keyboard != nullptr) {
    Release(keyboard);
    keyboard = nullptr;
    keyboardSurface = nullptr;
    StopRepeat();
  }
}
void OnSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener SeatListener = {.capabilities = OnCapabilities, .name = OnSeatName};

}  // namespace

void Listen(wl_seat* seat) { wl_seat_add_listener(seat, &SeatListener, nullptr); }

void Open() { event_wait::AddSource({PrepareRepeat, DispatchRepeat, &sourceTag}); }

void Close() {
  event_wait::RemoveSource(&sourceTag);
  StopRepeat();
  if (pointer != nullptr) Release(pointer);
  if (keyboard != nullptr) Release(keyboard);
  pointer = nullptr;
  keyboard = nullptr;
  pointerWindow = nullptr;
  keyboardSurface = nullptr;
  wayland_cursor::Close();
  xkb_state_unref(keyState);
  xkb_keymap_unref(keymap);
  xkb_context_unref(xkb);
  keyState = nullptr;
  keymap = nullptr;
  xkb = nullptr;
}

void Forget(const WaylandWindow* w) {
  if (pointerWindow == w) pointerWindow = nullptr;
  if (keyboardSurface == w->surface) keyboardSurface = nullptr;
}

std::uint32_t LatestSerial() { return latestSerial; }

}  // namespace wayland_input
