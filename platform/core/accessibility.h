// What the layer tells its backend for assistive technology (a screen reader, a magnifier): which windows
// there are, what each one is, and every change of what such a program presents of them. The core sends
// these notes through the backend's table (Backend::noteAccessible) on the window's thread, in the order
// things happen; a backend without assistive technology ignores them.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win32.h"

namespace core {

// What a window, or a part that a window draws itself, is to a reader.
enum class AccessRole {
  Frame,       // a top-level window
  Alert,       // a message box
  Pane,        // a child window the program draws itself
  PushButton,
  CheckBox,
  Entry,       // a single-line entry box
  Label,       // a drawn text (a message box's message)
  Image,       // a drawn picture (the program's own, described by it)
};

enum class AccessChange {
  Created,    // parent (null for a top-level window), role, text, box, on (enabled); before its children
  Destroyed,  // the window and everything in it
  Text,       // text: a title, a label, an entry box's contents
  Name,       // text: what a reader calls the window instead of its text (an entry box's purpose)
  Enabled,    // on
  Focus,      // on: the window took the keyboard focus, or lost it
  Checked,    // on
  Caret,      // caret, anchor: an entry box's caret and the other end of its selection, in characters
  Active,     // on: the desktop gave the top-level window the keyboard, or took it away
  Minimized,  // on
  Part,       // part, role, text (its name), description, box: a part the window draws itself, made or changed
};

// In the screen's pixels (the desktop's scale applied): a top-level window's client size, or where anything
// else lies in its top-level window's client area.
struct AccessBox {
  int x = 0, y = 0, width = 0, height = 0;
};

struct AccessNote {
  AccessChange change = AccessChange::Created;
  HWND window = nullptr;  // the window the note is about (for a part: the window that draws it)
  HWND parent = nullptr;
  AccessRole role = AccessRole::Frame;
  std::string text;         // UTF-8
  std::string description;  // UTF-8
  AccessBox box;
  bool on = false;
  int caret = 0, anchor = 0;
  int part = 0;  // which of the window's drawn parts
};

struct PlatformWindow;

// The notes as the core makes them, each from the window's record at the moment of the change.
void NoteCreated(const PlatformWindow& window);
void NoteDestroyed(HWND window);
void NoteText(const PlatformWindow& window);
void NoteEnabled(const PlatformWindow& window);
void NoteFocusMoved(HWND from, HWND to);
void NoteChecked(HWND window, bool checked);
void NoteCaret(HWND window, std::size_t caret, std::size_t anchor);
void NoteActive(HWND top, bool active);
void NoteMinimized(HWND top, bool minimized);
// `area` in the window's client coordinates; name and description in the layer's text (Latin-1).
void NotePart(HWND window, int part, AccessRole role, const std::string& name, const std::string& description,
              const RECT& area);

// A window's drawn parts: a message box's text, and the picture a program describes (SetAccessibleImage).
constexpr int MessageTextPart = 0;
constexpr int ProgramImagePart = 1;

}  // namespace core
