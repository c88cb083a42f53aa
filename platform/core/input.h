// Input as the backends hand it to the window core, on the window's thread.
#pragma once

#include <string>

#include "platform/win32.h"

namespace core {

// The web page hands kinds over as their numbers, so new ones go at the end. Activate and Deactivate: the
// desktop gave the window the keyboard, or took it away. Focus: the keyboard moved to the control at (x, y)
// without a click, as the page's own Tab or a screen reader moves it.
enum class InputKind {
  MouseDown, MouseUp, MouseMove, KeyDown, KeyUp, Text, Minimize, Restore, Close, Expose, Activate, Deactivate,
  Focus
};

constexpr unsigned ModShift = 1, ModCtrl = 2, ModAlt = 4;

struct InputEvent {
  InputKind kind;
  int x = 0, y = 0;   // client coordinates of the top-level window
  WPARAM key = 0;     // virtual key for KeyDown/KeyUp
  unsigned mods = 0;  // Mod* bits
  std::string text;   // UTF-8 for Text
};

}  // namespace core
