// The headless backend: an in-memory screen whose windows tests drive with input and read back as pixels.
#include "platform/headless/headless.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/input.h"
#include "platform/core/window_state.h"

struct NativeWindow {
  HWND owner = nullptr;
  std::string title;
  int x = 0, y = 0;
  bool open = true;
  bool minimized = false;
  Surface shown;  // the client area as last presented
  long presents = 0;
};

namespace {

struct Screen {
  std::mutex lock;
  int width = 1024, height = 768;
  std::vector<std::unique_ptr<NativeWindow>> windows;  // in creation order; closed ones stay readable
  std::string clipboard;
  std::vector<headless::ShownBox> boxes;
  bool holdBoxes = false;
  std::condition_variable boxReleased;
  // The wake: coalesced into one flag, waited for with a condition variable.
  bool woken = false;
  std::condition_variable wake;
};

Screen& TheScreen() {
  static Screen* screen = new Screen;  // never destroyed: other threads may wake it while the program exits
  return *screen;
}

// The main window: the first one still open, else the last one made; caller holds the lock.
NativeWindow* MainLocked() {
  Screen& s = TheScreen();
  for (auto& w : s.windows) {
    if (w->open) return w.get();
  }
  return s.windows.empty() ? nullptr : s.windows.back().get();
}

void Inject(InputKind kind, int x = 0, int y = 0, WPARAM key = 0, unsigned mods = 0, std::string text = {}) {
  HWND owner;
  {
    std::lock_guard<std::mutex> lock(TheScreen().lock);
    NativeWindow* w = MainLocked();
    if (w == nullptr || !w->open) return;
    owner = w->owner;
    if (kind == InputKind::Minimize) {
      if (w->minimized) return;
      w->minimized = true;
    }
    if (kind == InputKind::Restore) {
      if (!w->minimized) return;
      w->minimized = false;
    }
  }
  InputEvent ev;
  ev.kind = kind;
  ev.x = x;
  ev.y = y;
  ev.key = key;
  ev.mods = mods;
  ev.text = std::move(text);
  QueueInput(owner, ev);
}

}  // namespace

namespace backend {

bool Open(std::string* /*error*/) { return true; }
void Close() {}

void ScreenSize(int* width, int* height) {
  Screen& s = TheScreen();
  std::lock_guard<std::mutex> lock(s.lock);
  *width = s.width;
  *height = s.height;
}

NativeWindow* CreateNative(HWND owner, const char* title, int x, int y, int clientW, int clientH,
                           const PlatformIcon* /*icon*/) {
  Screen& s = TheScreen();
  auto w = std::make_unique<NativeWindow>();
  w->owner = owner;
  w->title = title ? title : "";
  w->x = x;
  w->y = y;
  w->shown.Resize(clientW, clientH);
  std::lock_guard<std::mutex> lock(s.lock);
  s.windows.push_back(std::move(w));
  return s.windows.back().get();
}

void DestroyNative(NativeWindow* w) {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  if (w != nullptr) w->open = false;
}

void SetNativeTitle(NativeWindow* w, const char* title) {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  if (w != nullptr) w->title = title ? title : "";
}

void Present(NativeWindow* w, const Surface& client) {
  if (w == nullptr) return;
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  w->shown = client;
  ++w->presents;
}

void WaitForEvents(int timeoutMs) {
  Screen& s = TheScreen();
  std::unique_lock<std::mutex> lock(s.lock);
  if (timeoutMs < 0) {
    s.wake.wait(lock, [&s] { return s.woken; });
  } else {
    s.wake.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&s] { return s.woken; });
  }
  s.woken = false;
}

void Wake() {
  Screen& s = TheScreen();
  {
    std::lock_guard<std::mutex> lock(s.lock);
    if (s.woken) return;
    s.woken = true;
  }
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

int ShowMessageBox(NativeWindow* /*owner*/, const char* text, const char* caption) {
  Screen& s = TheScreen();
  std::unique_lock<std::mutex> lock(s.lock);
  s.boxes.push_back({text ? text : "", caption ? caption : ""});
  s.boxReleased.wait(lock, [&s] { return !s.holdBoxes; });
  return IDOK;
}

}  // namespace backend

namespace headless {

void SetScreenSize(int width, int height) {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  TheScreen().width = width;
  TheScreen().height = height;
}

void MouseDown(int x, int y) { Inject(InputKind::MouseDown, x, y); }
void MouseUp(int x, int y) { Inject(InputKind::MouseUp, x, y); }
void MouseMove(int x, int y) { Inject(InputKind::MouseMove, x, y); }
void Click(int x, int y) {
  MouseDown(x, y);
  MouseUp(x, y);
}
void KeyDown(WPARAM vk, unsigned mods) { Inject(InputKind::KeyDown, 0, 0, vk, mods); }
void KeyUp(WPARAM vk, unsigned mods) { Inject(InputKind::KeyUp, 0, 0, vk, mods); }
void PressKey(WPARAM vk, unsigned mods) {
  KeyDown(vk, mods);
  KeyUp(vk, mods);
}
void TypeText(const std::string& utf8) { Inject(InputKind::Text, 0, 0, 0, 0, utf8); }
void Minimize() { Inject(InputKind::Minimize); }
void Restore() { Inject(InputKind::Restore); }
void Close() { Inject(InputKind::Close); }

bool WaitInputHandled(int timeoutMs) { return WaitLoopQuiet(timeoutMs); }

std::uint32_t ClientPixel(int x, int y) {
  std::lock_guard<std::mutex> lock(TheScreen().lock);
  NativeWindow* w = MainLocked();
  return w != nullptr ? w->shown.At(x, y) : 0;
}

void ClientSnapshot(std::vector<std::uint32_t>* pixels, int* width, int* height) {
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

void HoldMessageBoxes(bool hold) {
  Screen& s = TheScreen();
  {
    std::lock_guard<std::mutex> lock(s.lock);
    s.holdBoxes = hold;
  }
  s.boxReleased.notify_all();
}

void SetClipboard(const std::string& text) { backend::SetClipboardText(text); }
std::string Clipboard() {
  std::string text;
  backend::GetClipboardText(&text);
  return text;
}

void Reset() {
  ResetWindowLayer();
  Screen& s = TheScreen();
  std::lock_guard<std::mutex> lock(s.lock);
  s.width = 1024;
  s.height = 768;
  s.windows.clear();
  s.clipboard.clear();
  s.boxes.clear();
  s.holdBoxes = false;
  s.woken = false;
}

}  // namespace headless
