// The table a backend fills in (a native window per top-level window, events, the clipboard) and the choice
// of one. The program hands its backend to UseBackend before its first window: DesktopBackend() for a real
// window, HeadlessBackend() for the in-memory screen of the tests; platform/template/ is the one to copy for a
// new platform. Text crosses this table in UTF-8.
#pragma once

#include <string>

#include "platform/core/accessibility.h"
#include "platform/core/resources.h"
#include "platform/core/surface.h"
#include "platform/win32.h"

namespace core {

// Each backend's own record of a native window.
struct NativeWindow;

struct Backend {
  // Opens the backend; false with a one-line reason when it cannot run (no display). Called once, when the
  // first window, message loop or screen size needs it.
  bool (*open)(std::string* error);
  // At the program's end (CloseBackend), after a successful open: takes down the windows still up and lets the
  // window system go. Null when the program ended by itself; else the one line (without the program's name)
  // that says what outside ended it: another program destroyed its main window, say.
  const char* (*close)();

  void (*screenSize)(int* width, int* height);

  // A top-level window showing a client area of clientW x clientH at outer position (x, y); null when none
  // can be made. `owner` is handed back with its input (host::QueueInput). `icon` may be null. `ownedBy`,
  // when not null, makes it a dialog of that window: kept above it by the window manager, with a close box
  // but no minimise box.
  NativeWindow* (*createNative)(HWND owner, const char* title, int x, int y, int clientW, int clientH,
                                const PlatformIcon* icon, NativeWindow* ownedBy);
  // Where the window stands now, in the terms of createNative's x and y (the user may have moved it); false
  // when that is not known.
  bool (*nativePosition)(NativeWindow* w, int* x, int* y);
  void (*destroyNative)(NativeWindow* w);
  void (*setNativeTitle)(NativeWindow* w, const char* title);

  // Shows the client surface; the caller holds the surface's guard. Window's thread only; must not block long.
  void (*present)(NativeWindow* w, const Surface& client);

  // Waits until native events arrive, wake() is called, or timeoutMs passes (-1: no limit); queues the
  // events it finds with host::QueueInput. Window's thread only.
  void (*waitForEvents)(int timeoutMs);
  // Makes a pending or the next waitForEvents return; any thread; coalesced, never blocks.
  void (*wake)();

  bool (*getClipboardText)(std::string* text);
  void (*setClipboardText)(const std::string& text);

  // What changed for assistive technology (platform/core/accessibility.h); window's thread. A backend
  // without it ignores the note.
  void (*noteAccessible)(const AccessNote& note);
};

// The backend the layer uses from now on; called before the first window. A backend opened already stays so.
// From then on the layer's own window classes ("BUTTON", "EDIT", the message box) exist.
void UseBackend(const Backend& backend);
// Closes the chosen backend once the program is done with its windows, if it was opened; what its close says
// (null: the program ended by itself). Called once, at the end of main.
const char* CloseBackend();
// The backend until the program chooses one: it has no display, and opening it fails with that reason.
const Backend& NullBackend();

}  // namespace core
