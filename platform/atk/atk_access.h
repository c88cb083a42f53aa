// The layer's windows and controls for the desktop's assistive technology (screen readers such as Orca):
// ATK objects mirroring them, handed to AT-SPI clients by atk-bridge over the accessibility bus.
//
// Any Linux backend drives it with these calls, all on its window's thread:
//   Open when the backend has opened, Close when it closes;
//   Note as the table's noteAccessible (platform/core/accessibility.h);
//   BeforeWait and AfterWait around its wait for events, ServeReady whenever it returns without waiting;
//   KeyConsumed for every key press and release, before the key is queued: a key that assistive technology
//   took for itself (one of Orca's commands) is not handed on.
// With no accessibility bus (no session bus, or one that refuses) all of them do nothing.
#pragma once

#include <poll.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/accessibility.h"

namespace atk_access {

struct BackendHooks {
  // Where a top-level window's client area begins on the screen, in its pixels; false where the window
  // system does not tell a program (Wayland): positions are then given from the window's own corner.
  bool (*clientOrigin)(HWND top, int* x, int* y) = nullptr;
};

// Starts the mirror when an accessibility bus may be there. The bridge itself comes up at the first wait,
// after the first picture: a bus that is slow to answer never delays the window.
void Open(const BackendHooks& hooks);
void Close();

void Note(const core::AccessNote& note);

// Before the backend's poll(): appends the bridge's descriptors to `fds` and returns the timeout to use,
// timeoutMs or shorter (-1: none); the first call brings the bridge up, a few round trips on the bus.
// AfterWait gets those same entries back, with what poll() set in them, and serves what they brought.
int BeforeWait(std::vector<pollfd>* fds, int timeoutMs);
void AfterWait(const pollfd* fds, std::size_t count);
// Serves what the bridge has ready without blocking: for a backend that returns from its wait at once.
void ServeReady();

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
