// The layer's windows and controls for the desktop's assistive technology (screen readers such as Orca):
// ATK objects mirroring them, handed to AT-SPI clients by atk-bridge over the accessibility bus.
//
// Any Linux backend drives it with these calls, all on its window's thread:
//   Open when the backend has opened, Close when it closes;
//   Note as the table's noteAccessible (platform/core/accessibility.h);
//   KeyConsumed for every key press and release, before the key is queued: a key that assistive technology
//   took for itself (one of Orca's commands) is not handed on, nor the text it would type;
//   and the desktop's activation of a window as InputKind::Activate and Deactivate (host::QueueInput).
// The bridge's own descriptors and timers join the backends' one wait (platform/linux/event_wait.h) as a
// source, which a backend serves with event_wait::Wait, or event_wait::ServeSources where it skips the wait.
// With no accessibility bus (no session bus, or one that refuses) all of them do nothing.
#pragma once

#include <cstdint>

#include "platform/core/accessibility.h"

namespace atk_access {

struct BackendHooks {
  // Where a top-level window's client area begins on the screen, in its pixels; false where the window
  // system does not tell a program (Wayland): positions are then given from the window's own corner.
  bool (*clientOrigin)(HWND top, int* x, int* y) = nullptr;
};

// Starts the mirror when an accessibility bus may be there. The bridge itself comes up at the first wait,
// after the first picture (a few round trips on the bus): a bus that is slow to answer never delays it.
void Open(const BackendHooks& hooks);
void Close();

void Note(const core::AccessNote& note);

// A key as the X server (or xkbcommon) names it.
struct KeyReport {
  bool pressed = true;
  std::uint32_t keysym = 0;     // X keysym
  std::uint32_t keycode = 0;    // hardware keycode as X counts it (evdev + 8)
  std::uint32_t modifiers = 0;  // X modifier mask: Shift 1, Lock 2, Control 4, Mod1 (Alt) 8, Mod2 (Num Lock) 16
  std::uint32_t timeMs = 0;
};
// True when assistive technology took the key: the backend drops it, and the text it would type.
bool KeyConsumed(const KeyReport& key);

}  // namespace atk_access
