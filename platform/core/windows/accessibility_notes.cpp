// The notes for assistive technology, made from the windows' records and handed to the backend; and the
// program's own calls for what its windows' texts do not say (platform/accessible.h).
#include "platform/core/accessibility.h"

#include "platform/accessible.h"
#include "platform/core/active_backend.h"
#include "platform/core/windows/desktop_scale.h"
#include "platform/core/windows/latin1.h"
#include "platform/core/windows/send_message.h"
#include "platform/core/windows/window_table.h"

namespace core {

namespace {

// Turns changes to window records into AccessNote values and hands them to the backend's
// noteAccessible; a backend that leaves that entry null gets none, and the note is dropped. Each
// function sets the fields its change needs and leaves the rest at their defaults, with window
// text converted to UTF-8 and boxes scaled to the desktop. The two program-facing calls copy their
// arguments and then run on the window's thread through CallOnWindowThread, SetAccessibleImage by
// way of NotePart.
void Send(const AccessNote& note) {
  if (const auto noteAccessible = ChosenBackend().noteAccessible) noteAccessible(note);
}

AccessNote NoteFor(AccessChange change, HWND window) {
  AccessNote note;
  note.change = change;
  note.window = window;
  return note;
}

// Origin and size are multiplied alike: at factor 2, a box at 10, 20 of 100 by 30 goes out at 20,
// 40 as 200 by 60.
AccessBox Scaled(int x, int y, int width, int height) {
  const int scale = desktop_scale::Factor();
  return {x * scale, y * scale, width * scale, height * scale};
}

}  // namespace

void NoteCreated(const PlatformWindow& window) {
  AccessNote note = NoteFor(AccessChange::Created, window.handle);
  note.parent = window.parent;
  note.role = window.accessRole;
  note.text = Latin1ToUtf8(window.text);
  note.on = window.enabled.load();
  // A top-level window is its own origin and reports its client size; a child reports its place on
  // the top-level window's surface, so both kinds of box share one coordinate space.
  if (window.parent == nullptr) {
    note.box = Scaled(0, 0, window.clientW, window.clientH);
  } else {
    note.box = Scaled(window.surfaceX, window.surfaceY, window.width, window.height);
  }
  Send(note);
}

void NoteDestroyed(HWND window) { Send(NoteFor(AccessChange::Destroyed, window)); }

void NoteText(const PlatformWindow& window) {
  AccessNote note = NoteFor(AccessChange::Text, window.handle);
  note.text = Latin1ToUtf8(window.text);
  Send(note);
}

void NoteEnabled(const PlatformWindow& window) {
  AccessNote note = NoteFor(AccessChange::Enabled, window.handle);
  note.on = window.enabled.load();
  Send(note);
}

// The loss goes out before the gain, and either handle may be null: a first focus sends just the
// gain, clearing the focus just the loss.
void NoteFocusMoved(HWND from, HWND to) {
  if (from != nullptr) Send(NoteFor(AccessChange::Focus, from));
  if (to != nullptr) {
    AccessNote note = NoteFor(AccessChange::Focus, to);
    note.on = true;
    Send(note);
  }
}

void NoteChecked(HWND window, bool checked) {
  AccessNote note = NoteFor(AccessChange::Checked, window);
  note.on = checked;
  Send(note);
}

void NoteCaret(HWND window, std::size_t caret, std::size_t anchor) {
  AccessNote note = NoteFor(AccessChange::Caret, window);
  note.caret = static_cast<int>(caret);
  note.anchor = static_cast<int>(anchor);
  Send(note);
}

void NoteActive(HWND top, bool active) {
  AccessNote note = NoteFor(AccessChange::Active, top);
  note.on = active;
  Send(note);
}

void NoteMinimized(HWND top, bool minimized) {
  AccessNote note = NoteFor(AccessChange::Minimized, top);
  note.on = minimized;
  Send(note);
}

void NotePart(HWND window, int part, AccessRole role, const std::string& name, const std::string& description,
              const RECT& area) {
  // The record supplies the window's surface position, so a part of a window that is no longer
  // live is dropped without a note.
  const WindowRef record = LiveWindow(window);
  if (record == nullptr) return;
  AccessNote note = NoteFor(AccessChange::Part, window);
  note.part = part;
  note.role = role;
  note.text = Latin1ToUtf8(name);
  note.description = Latin1ToUtf8(description);
  // The area is in the window's own coordinates: with surfaceX 50 and an area from left 10 to
  // right 40, the box starts at 60 and is 30 wide before scaling.
  const int left = record->surfaceX + area.left, top = record->surfaceY + area.top;
  note.box = Scaled(left, top, area.right - area.left, area.bottom - area.top);
  Send(note);
}

}  // namespace core

using namespace core;

// Both are carried out on the window's thread, where every other note of the window is made.
BOOL SetAccessibleName(HWND window, const char* name) {
  if (LiveWindow(window) == nullptr || name == nullptr) return FALSE;
  // The lambda captures this copy, so what runs on the window's thread does not read the caller's
  // buffer.
  const std::string text = name;
  return static_cast<BOOL>(CallOnWindowThread(window, [window, text] {
    AccessNote note;
    note.change = AccessChange::Name;
    note.window = window;
    note.text = Latin1ToUtf8(text);
    Send(note);
    return static_cast<LRESULT>(TRUE);
  }));
}

BOOL SetAccessibleImage(HWND window, const RECT* area, const char* name, const char* description) {
  if (LiveWindow(window) == nullptr || area == nullptr) return FALSE;
  const RECT place = *area;
  // A null name or description becomes empty text here, whereas SetAccessibleName refuses a null
  // name with FALSE.
  const std::string n = name != nullptr ? name : "", d = description != nullptr ? description : "";
  return static_cast<BOOL>(CallOnWindowThread(window, [window, place, n, d] {
    NotePart(window, ProgramImagePart, AccessRole::Image, n, d, place);
    return static_cast<LRESULT>(TRUE);
  }));
}
