// The headless backend: an in-memory screen whose windows tests drive with input and read back as pixels.
#include "platform/headless/headless.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/test_host.h"
#include "platform/core/host.h"

using core::Backend;
using core::InputKind;
using core::NativeWindow;
using core::PlatformIcon;
using core::Surface;

// Keeps a screen in memory on which the window layer opens, paints and closes windows, while tests
// feed those windows input and read back what was painted. Both sides meet in one Screen guarded
// by one lock. Input goes through Inject, which picks a window under the lock and queues the event
// for its owner once the lock is free. Pictures come back through Present, which stores a copy for
// the reading hooks. Wake and WaitForEvents share a flag, so a wake that comes before the wait
// still ends it.
struct core::NativeWindow {
  HWND owner = nullptr;
  NativeWindow* ownedBy = nullptr;
  bool box = false;  // a message box
  std::string title;
  int x = 0, y = 0;
  bool open = true;
  bool minimized = false;
  Surface shown;  // the client area as last presented
  long presents = 0;
};

namespace {

// Every field is read and written under `lock`. The mutex is not recursive, so code holding it
// must not call a function here that locks again.
struct Screen {
  std::mutex lock;
  int width = 1024, height = 768;
  // Held by pointer so that a record keeps its address when the vector grows: CreateNative hands
  // that address to the layer.
  std::vector<std::unique_ptr<NativeWindow>> windows;  // in creation order; closed ones stay readable (boxes go)
  std::string clipboard;
  // Separate copies, so a box's text and buttons outlive its window record.
  std::vector<headless::ShownBox> boxes;
  bool answerBoxes = false;
  // Good for one window: CreateNative clears it as it fails.
  bool failNextWindow = false;
  std::vector<core::AccessNote> accessNotes;
  void (*accessSink)(const core::AccessNote&) = nullptr;
  // The wake: coalesced into one flag, waited for with a condition variable.
  bool woken = false;
  std::condition_variable wake;
};

Screen& TheScreen() {
  static Screen* screen = new Screen;  // never destroyed: other threads may wake it while the program exits
  return *screen;
}

// The main window: the first one still open that is no message box, else the last one made; caller holds
// the lock.
NativeWindow* MainLocked() {
  Screen& s = TheScreen();
  // With a main window and a box up, this finds the main window even when the box was opened
  // later.
  for (auto& w : s.windows) {
    if (w->open && !w->box) return w.get();
  }
  // Lets Title or ClientPixel still read the main window after it closed, so a caller that needs
  // an open one must check `open` itself.
  return s.windows.empty() ? nullptr : s.windows.back().get();
}

// The message box on the screen: the last one opened that is still open; caller holds the lock.
NativeWindow* BoxLocked() {
  Screen& s = TheScreen();
  // Searched from the newest, so of two open boxes the later one gets the input, and the earlier
  // one again once that is closed.
  for (auto it = s.windows.rbegin(); it != s.windows.rend(); ++it) {
    if ((*it)->open && (*it)->box) return it->get();
  }
  return nullptr;
}

// Which window an input hook aims at. The choice is made anew for each event, not once for a click
// or key press.
enum class Target { Main, Box };

NativeWindow* PickLocked(Target target) { return target == Target::Main ? MainLocked() : BoxLocked(); }

void Inject(Target target, InputKind kind, int x = 0, int y = 0, WPARAM key = 0, unsigned mods = 0,
            std::string text = {}) {
  HWND owner;
  {
    std::lock_guard<std::mutex> lock(TheScreen().lock);
    NativeWindow* w = PickLocked(target);
    // MainLocked may return a closed window, which can still be read but takes no input.
    if (w == nullptr || !w->open) return;
    owner = w->owner;
    // What the window manager would set; the core makes a command only of a change.
    if (kind == InputKind::Minimize) w->minimized = true;
    // Set before the event is queued, so IsMinimized already tells the new state when Minimize or
    // Restore returns, handled or not.
    if (kind == InputKind::Restore) w->minimized = false;
  }
  // Queued with the lock released: Wake takes the same lock, so a call from the queue back into
  // this backend would otherwise deadlock.
  host::QueueInput(owner, host::MakeInput(kind, x, y, key, mods, std::move(text)));
}

// There is no connection to make, so opening cannot fail and the error text is left alone.
bool Open(std::string* /*error*/) { return true; }
const char* Close() { return nullptr; }

void ScreenSize(int* width, int* height) {
  Screen& s = TheScreen();
  std::lock_guard<std::mutex> lock(s.lock);
  *width = s.width;
  *height = s.height;
}

// A message box is recorded as it appears, and answered at once with Return when tests ask for that.
NativeWindow* CreateNative(HWND owner, const char* title, int x, int y, int clientW, int clientH,
                           const PlatformIcon* /*icon*/, NativeWindow* ownedBy) {
  Screen& s = TheScreen();
  {
    std::lock_guard<std::mutex> lock(s.lock);
    if (s.failNextWindow) {
      // Cleared at once, so only this window fails and the next one is made as usual.
      s.failNextWindow = false;
      return nullptr;
    }
  }
  auto w = std::make_unique<NativeWindow>();
  w->owner = owner;
  w->ownedBy = ownedBy;
  w->title = title ? title : "";
  w->x = x;
  w->y = y;
  // Gives the picture its size before the first Present, so snapshots and BoxPlacement have the
  // right measures from the start.
  w->shown.Resize(clientW, clientH);
  headless::ShownBox box;
  // Asked without the lock, while the new record is still unknown to other threads. The answer
  // decides whether the window counts as a box everywhere else.
  w->box = test_host::DescribeMessageBox(owner, &box.text, &box.buttons);
  box.caption = w->title;
  // Taken before the move below, which leaves `w` empty.
  NativeWindow* made = w.get();
  bool answer = false;
  {
    std::lock_guard<std::mutex> lock(s.lock);
    s.windows.push_back(std::move(w));
    if (made->box) s.boxes.push_back(box);
    // Decided under the lock but acted on after it, as queueing input must not happen while it is
    // held.
    answer = made->box && s.answerBoxes;
  }
  if (answer) {
    // Press and release, the same pair BoxPressKey would send.
    host::QueueInput(owner, host::MakeInput(InputKind::KeyDown, 0, 0, VK_RETURN));
    host::QueueInput(owner, host::MakeInput(InputKind::KeyUp, 0, 0, VK_RETURN));
  }
  return made;
}

bool NativePosition(NativeWindow* w, int* x, int* y) {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  // Without a window the outputs stay untouched. A closed window that is still kept reports its
  // last place.
  if (w == nullptr) return false;
  *x = w->x;
  *y = w->y;
  return true;
}

// A closed window stays readable, but a message box, of which a program may show any number, goes with its
// picture (the list of boxes shown keeps what each said).
void DestroyNative(NativeWindow* w) {
  Screen& s = TheScreen();
  std::lock_guard<std::mutex> lock(s.lock);
  if (w == nullptr) return;
  w->open = false;
  if (!w->box) return;
  // Erasing frees the record, so the layer's pointer to this box is invalid from here on.
  s.windows.erase(std::remove_if(s.windows.begin(), s.windows.end(),
                                 [w](const std::unique_ptr<NativeWindow>& k) { return k.get() == w; }),
                  s.windows.end());
}

void SetNativeTitle(NativeWindow* w, const char* title) {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  if (w != nullptr) w->title = title ? title : "";
}

void Present(NativeWindow* w, const Surface& client) {
  if (w == nullptr) return;
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  // A full copy, so tests read a finished picture while the layer goes on painting its own.
  w->shown = client;
  ++w->presents;
}

void WaitForEvents(int timeoutMs) {
  Screen& s = TheScreen();
  std::unique_lock<std::mutex> lock(s.lock);
  // Negative means no limit; 0 only looks at the flag and returns. The predicate also keeps a
  // spurious wake-up from ending the wait.
  if (timeoutMs < 0) {
    s.wake.wait(lock, [&s] { return s.woken; });
  } else {
    s.wake.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&s] { return s.woken; });
  }
  // Cleared after a time-out too, still under the lock, so no Wake can slip in between the check
  // and the clearing.
  s.woken = false;
}

void Wake() {
  Screen& s = TheScreen();
  {
    std::lock_guard<std::mutex> lock(s.lock);
    // Several wakes before one wait end that one wait only.
    if (s.woken) return;
    s.woken = true;
  }
  // Notified after the lock is released, so the waiting thread can take it at once.
  s.wake.notify_all();
}

bool GetClipboardText(std::string* text) {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  *text = TheScreen().clipboard;
  return true;
}

void SetClipboardText(const std::string& text) {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  TheScreen().clipboard = text;
}

// Kept for the tests, and handed on to the sink a test installed (outside the screen's lock: the sink may
// read the screen).
void NoteAccessible(const core::AccessNote& note) {
  void (*sink)(const core::AccessNote&);
  {
    std::lock_guard<std::mutex> lock(TheScreen().lock);
    TheScreen().accessNotes.push_back(note);
    // Copied under the lock, as SetAccessSink may change it from another thread while the note is
    // handed on.
    sink = TheScreen().accessSink;
  }
  if (sink != nullptr) sink(note);
}

}  // namespace

// The table is a static constant, so the reference stays valid for the whole program.
const Backend& HeadlessBackend() {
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

namespace headless {

void SetScreenSize(int width, int height) {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  TheScreen().width = width;
  TheScreen().height = height;
}

void MouseDown(int x, int y) { Inject(Target::Main, InputKind::MouseDown, x, y); }
void MouseUp(int x, int y) { Inject(Target::Main, InputKind::MouseUp, x, y); }
void MouseMove(int x, int y) { Inject(Target::Main, InputKind::MouseMove, x, y); }
// Queues both events and returns without waiting for them. Call WaitInputHandled before reading
// the effect back.
void Click(int x, int y) {
  MouseDown(x, y);
  MouseUp(x, y);
}
void KeyDown(WPARAM vk, unsigned mods) { Inject(Target::Main, InputKind::KeyDown, 0, 0, vk, mods); }
void KeyUp(WPARAM vk, unsigned mods) { Inject(Target::Main, InputKind::KeyUp, 0, 0, vk, mods); }
void PressKey(WPARAM vk, unsigned mods) {
  KeyDown(vk, mods);
  KeyUp(vk, mods);
}
// The whole string travels as one Text event, with no key events around it.
void TypeText(const std::string& utf8) { Inject(Target::Main, InputKind::Text, 0, 0, 0, 0, utf8); }
void Minimize() { Inject(Target::Main, InputKind::Minimize); }
void Restore() { Inject(Target::Main, InputKind::Restore); }
void Close() { Inject(Target::Main, InputKind::Close); }
void Activate() { Inject(Target::Main, InputKind::Activate); }
void Deactivate() { Inject(Target::Main, InputKind::Deactivate); }

bool WaitInputHandled(int timeoutMs) { return test_host::WaitLoopQuiet(timeoutMs); }

std::uint32_t ClientPixel(int x, int y) {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  NativeWindow* w = MainLocked();
  // 0 is also a black pixel, so the result alone does not tell that there is no window.
  return w != nullptr ? w->shown.At(x, y) : 0;
}

void ClientSnapshot(std::vector<std::uint32_t>* pixels, int* width, int* height) {
  // One lock for all three outputs, so pixels and size come from the same presented picture.
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  NativeWindow* w = MainLocked();
  if (w == nullptr) {
    pixels->clear();
    *width = *height = 0;
    return;
  }
  *pixels = w->shown.px;
  *width = w->shown.width;
  *height = w->shown.height;
}

std::string Title() {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  NativeWindow* w = MainLocked();
  return w != nullptr ? w->title : std::string();
}

bool IsMinimized() {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  NativeWindow* w = MainLocked();
  return w != nullptr && w->minimized;
}

long PresentCount() {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  NativeWindow* w = MainLocked();
  return w != nullptr ? w->presents : 0;
}

std::vector<ShownBox> MessageBoxes() {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  return TheScreen().boxes;
}

void ClearMessageBoxes() {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  TheScreen().boxes.clear();
}

// Read when a box is created: a box already open is not answered by turning this on.
void AnswerBoxesAtOnce(bool on) {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  TheScreen().answerBoxes = on;
}

bool BoxOpen() {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  return BoxLocked() != nullptr;
}

bool BoxOwnedByMain() {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  NativeWindow* box = BoxLocked();
  // False for a box owned by another box, and when no box is open.
  return box != nullptr && box->ownedBy != nullptr && box->ownedBy == MainLocked();
}

std::string BoxTitle() {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  NativeWindow* box = BoxLocked();
  return box != nullptr ? box->title : std::string();
}

bool BoxPlacement(int* x, int* y, int* clientW, int* clientH) {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  NativeWindow* box = BoxLocked();
  // The outputs are left as they were, unlike MainPosition, which writes zeros when there is no
  // window.
  if (box == nullptr) return false;
  *x = box->x;
  *y = box->y;
  *clientW = box->shown.width;
  *clientH = box->shown.height;
  return true;
}

void MainPosition(int* x, int* y) {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  NativeWindow* w = MainLocked();
  *x = w != nullptr ? w->x : 0;
  *y = w != nullptr ? w->y : 0;
}

std::uint32_t BoxPixel(int x, int y) {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  NativeWindow* box = BoxLocked();
  return box != nullptr ? box->shown.At(x, y) : 0;
}

// Each event picks its box again: if the press closes the box before the release is injected, the
// release goes to the next open box or nowhere.
void BoxClick(int x, int y) {
  Inject(Target::Box, InputKind::MouseDown, x, y);
  Inject(Target::Box, InputKind::MouseUp, x, y);
}
void BoxKeyDown(WPARAM vk, unsigned mods) { Inject(Target::Box, InputKind::KeyDown, 0, 0, vk, mods); }
void BoxKeyUp(WPARAM vk, unsigned mods) { Inject(Target::Box, InputKind::KeyUp, 0, 0, vk, mods); }
void BoxPressKey(WPARAM vk, unsigned mods) {
  BoxKeyDown(vk, mods);
  BoxKeyUp(vk, mods);
}
void BoxClose() { Inject(Target::Box, InputKind::Close); }

// Uses the backend's own clipboard functions, so tests and program share one text.
void SetClipboard(const std::string& text) { SetClipboardText(text); }
std::string Clipboard() {
  std::string text;
  GetClipboardText(&text);
  return text;
}

std::vector<core::AccessNote> AccessNotes() {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  return TheScreen().accessNotes;
}

void ClearAccessNotes() {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  TheScreen().accessNotes.clear();
}

void SetAccessSink(void (*sink)(const core::AccessNote&)) {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  TheScreen().accessSink = sink;
}

void FailNextWindow() {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  TheScreen().failNextWindow = true;
}

void Reset() {
  // Runs before the lock is taken and while the records still exist, in case the layer calls back
  // into this backend.
  test_host::ResetWindowLayer();
  Screen& s = TheScreen();
  std::lock_guard<std::mutex> lock(s.lock);
  s.width = 1024;
  s.height = 768;
  // Frees every record, so native window pointers from before the reset are invalid.
  s.windows.clear();
  s.clipboard.clear();
  s.boxes.clear();
  s.answerBoxes = false;
  s.failNextWindow = false;
  s.accessNotes.clear();
  s.accessSink = nullptr;
  // A leftover wake would end the next test's first wait early. Any field added to Screen needs
  // its start value restored here too.
  s.woken = false;
}

}  // namespace headless
