// The template backend: what a new platform writes to run the toy.
//
// The window layer's core (platform/core/) does everything a window system does for the toy: window records,
// classes, messages and their loop, the controls and the message box, painting, device contexts, images and
// text layout, the desktop's scale. What it cannot do itself is in the table of platform/core/backend.h: a
// native window per top-level window, showing its picture, waiting for events, the clipboard. A backend fills
// in that table and reports what happens through platform/core/host.h, and nothing else: it never includes
// another file of the core, and the core never calls it but through the table.
//
// This one keeps its windows in memory and shows them nowhere; each entry says what a real backend does in its
// place. To start a backend for a platform: copy this folder to platform/<name>/, rename TemplateBackend, give
// every entry its real body, add the library in platform/CMakeLists.txt and an entry in app/entry/ that hands
// it to RunOnBackend, with the fonts the platform draws text with (platform/core/fonts.h).
//
// Threads. The program's window thread calls every entry but wake(), which any thread may call. The core holds
// none of its locks while it calls the table, but a lock of open's and close's own and the picture's guard
// around present(). host::QueueInput may be called from any thread (a library's callback thread, say).
#include "platform/template/template_backend.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/host.h"

using core::Backend;
using core::NativeWindow;
using core::PlatformIcon;
using core::Surface;

// The backend's own record of a native window: whatever the platform needs to reach the window again. The core
// only holds the pointer createNative returned and hands it back.
struct core::NativeWindow {
  HWND owner = nullptr;  // the core's window: every input event of this window is queued for it
  std::string title;
  int x = 0, y = 0;
  bool dialog = false;
  Surface shown;  // stands for the window's pixels on the screen
};

namespace {

// What the window's thread waits on and what wake() raises.
struct Wait {
  std::mutex lock;
  std::condition_variable woken;
  bool wakePending = false;
};

Wait& TheWait() {
  static auto* wait = new Wait;  // never destroyed: another thread may wake it while the process ends
  return *wait;
}

std::string clipboard;  // the window's thread only

// Connects to the window system. Called once, on the window's thread, before the first window, message loop or
// screen size; nothing else of the table is called before it succeeds.
// Must: return false with a one-line reason when the platform cannot show windows (no display, no session);
// the core then ends the program with that line and exit code 1. Say the desktop's scale here when the
// platform enlarges programs that know nothing of scaling (host::SetDesktopScale(2) on a 200 % screen); from
// then on every size, place and mouse position crosses the table in the screen's pixels.
bool Open(std::string* /*error*/) { return true; }

// Lets the window system go at the program's end (CloseBackend, from main), after the message loop ended;
// windows still up are taken down here. Never called without a successful open.
// Must: return null when the program ended by itself, or one line when something outside ended it (another
// program destroyed the main window: the program shut down as for a close, but did not choose to end); the
// program then ends with exit code 1.
const char* Close() { return nullptr; }

// The size of the screen the windows are placed on, in the screen's pixels; 0 x 0 when it is not known. The
// core centres the main window and the message box with it.
void ScreenSize(int* width, int* height) {
  *width = 1024;
  *height = 768;
}

// A top-level window: its client area clientW x clientH, its outer top-left (frame included) at (x, y).
// Must: show it at that size, which the user cannot change, with `title` (UTF-8) and, when not null, `icon`
// (its images, smallest first, 0x00BBGGRR); `ownedBy` not null makes it a dialog of that window (kept above it,
// a close box and no minimise box). Keep `owner`: every input event of the window names it. Null when no
// window can be made: the core's CreateWindowExA then fails.
// The core relies on: nothing shows in the window but what present() gives it.
NativeWindow* CreateNative(HWND owner, const char* title, int x, int y, int clientW, int clientH,
                           const PlatformIcon* /*icon*/, NativeWindow* ownedBy) {
  auto* w = new NativeWindow;
  w->owner = owner;
  w->title = title != nullptr ? title : "";
  w->x = x;
  w->y = y;
  w->dialog = ownedBy != nullptr;
  w->shown.Resize(clientW, clientH);
  return w;
}

// Where the window's outer top-left stands now, as createNative's x and y (the user may have moved it); false
// when the platform cannot tell. The message box is centred over it.
bool NativePosition(NativeWindow* w, int* x, int* y) {
  *x = w->x;
  *y = w->y;
  return true;
}

// Takes the window down. The core calls it once per window, before the window's WM_DESTROY; the pointer is not
// used again, by the core or by the backend (input for the window that comes later is dropped).
void DestroyNative(NativeWindow* w) { delete w; }

// A new title (UTF-8).
void SetNativeTitle(NativeWindow* w, const char* title) { w->title = title != nullptr ? title : ""; }

// Shows the client area's picture: client.width x client.height pixels, 0x00BBGGRR, row after row, which the
// window shows until the next present. Called on the window's thread with the picture's guard held, at most
// once a display refresh per window, and not while the core knows the window is minimised.
// Must: copy the pixels and return; never wait for the display here (the worker thread waits on that guard).
// The core relies on: a window whose picture is lost (uncovered, restored) either shows the last present again
// by itself or reports InputKind::Expose, and the core presents it anew.
void Present(NativeWindow* w, const Surface& client) { w->shown = client; }

// Waits until the platform has events, wake() is called, or timeoutMs passes (-1: no limit), and hands the
// events to the core with host::QueueInput(w->owner, host::MakeInput(...)):
//   - MouseDown, MouseUp, MouseMove: the left button, and the pointer's position in the client area (also
//     outside it while the button is held); mods the Shift, Ctrl and Alt bits (core::ModShift, ...);
//   - KeyDown, KeyUp: the Windows virtual key (VK_RETURN, 'A' for the A key, ...) and the mods; repeats of a held
//     key as further KeyDowns;
//   - Text: what the keys typed, UTF-8 (keys alone never make characters);
//   - Minimize, Restore: the state the window manager set, as often as it reports it;
//   - Close: the close box, or the window manager's close (Alt+F4 where the desktop catches it);
//   - Expose: the window's pixels were lost and must be presented again.
// The core relies on: the wait returns soon after wake(), and after timeoutMs (its timers and its pace of
// presenting depend on that); it may return early for any reason. Window's thread only.
void WaitForEvents(int timeoutMs) {
  Wait& wait = TheWait();
  std::unique_lock<std::mutex> lock(wait.lock);
  const auto woken = [&wait] { return wait.wakePending; };
  if (timeoutMs < 0) {
    wait.woken.wait(lock, woken);
  } else {
    wait.woken.wait_for(lock, std::chrono::milliseconds(timeoutMs), woken);
  }
  wait.wakePending = false;
}

// Makes a waitForEvents that is under way, or else the next one, return at once. Any thread, also while the
// window's thread is not waiting; coalesced (ten wakes may end one wait); never blocks for long. On a real
// platform: post an empty event to the window system's queue, or write to a pipe its wait also watches.
void Wake() {
  Wait& wait = TheWait();
  {
    std::lock_guard<std::mutex> lock(wait.lock);
    wait.wakePending = true;
  }
  wait.woken.notify_one();
}

// The system clipboard's text, UTF-8 (the edit box's paste); false when it holds no text.
bool GetClipboardText(std::string* text) {
  *text = clipboard;
  return !clipboard.empty();
}

// Puts text (UTF-8) on the system clipboard (the edit box's copy and cut).
void SetClipboardText(const std::string& text) { clipboard = text; }

// What changed for the platform's assistive technology (platform/core/accessibility.h): a backend hands these
// to its screen readers' interface, as the Linux desktop's backends do through platform/atk/atk_access.h, or
// leaves them.
void NoteAccessible(const core::AccessNote&) {}

}  // namespace

const Backend& TemplateBackend() {
  static constexpr Backend table{.open = Open,
                                 .close = Close,
                                 .screenSize = ScreenSize,
                                 .createNative = CreateNative,
                                 .nativePosition = NativePosition,
                                 .destroyNative = DestroyNative,
                                 .setNativeTitle = SetNativeTitle,
                                 .present = Present,
                                 .waitForEvents = WaitForEvents,
                                 .wake = Wake,
                                 .getClipboardText = GetClipboardText,
                                 .setClipboardText = SetClipboardText,
                                 .noteAccessible = NoteAccessible};
  return table;
}
