// The browser backend's table. Calls into the page (creating a window, its title, its picture) are the
// functions of web_page.h, which run on the browser's own thread, synchronously; the page's input comes back
// through vexlora_web_input, queued here under a short lock and handed to the core by the window's thread.
#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "platform/core/accessibility.h"
#include "platform/core/host.h"
#include "platform/web/web_page.h"

using core::Backend;
using core::InputEvent;
using core::InputKind;
using core::NativeWindow;
using core::PlatformIcon;
using core::Surface;

// One window on the page, known to the page by its number.
struct core::NativeWindow {
  int id = 0;
  HWND owner = nullptr;
  bool dialog = false;
  int x = 0, y = 0;
};

namespace {

// A window of the layer as the page's notes name it (wasm32 pointers fit an int).
int NumberOf(HWND window) { return static_cast<int>(reinterpret_cast<std::intptr_t>(window)); }

struct PageInput {
  int window;
  InputEvent event;
};

// What the page's thread shares with the window's thread: the input it queued and the wake. The page's
// thread holds the lock only to append, never while it waits.
struct Inbox {
  std::mutex lock;
  std::condition_variable arrived;
  std::deque<PageInput> events;
  bool woken = false;
};

Inbox& TheInbox() {
  static auto* inbox = new Inbox;  // never destroyed: the page may still send input while the program exits
  return *inbox;
}

// Window's thread only.
std::map<int, NativeWindow*> windows;
int nextId = 1;
std::string clipboard;  // the page offers no synchronous clipboard: copy and paste work within the program

// Set by the page's thread: while the page is hidden nobody sees a picture, so none is sent. The page asks
// for every window's picture again when it is shown.
std::atomic<bool> pageHidden{false};

bool Open(std::string* error) {
  if (!vexlora_page_open()) {
    if (error) *error = "no page to show the windows on (the page has no element with the id \"desk\")";
    return false;
  }
  return true;
}

const char* Close() {
  for (auto& [id, w] : windows) delete w;
  windows.clear();
  return nullptr;
}

void ScreenSize(int* width, int* height) { vexlora_page_screen_size(width, height); }

NativeWindow* CreateNative(HWND owner, const char* title, int x, int y, int clientW, int clientH,
                           const PlatformIcon* icon, NativeWindow* ownedBy) {
  auto* w = new NativeWindow{nextId++, owner, ownedBy != nullptr, x, y};
  const Surface* picture = icon != nullptr && !icon->images.empty() ? &icon->images.front() : nullptr;
  vexlora_page_create_window(w->id, title ? title : "", x, y, clientW, clientH, ownedBy != nullptr ? ownedBy->id : 0,
                             picture ? picture->px.data() : nullptr, picture ? picture->width : 0,
                             picture ? picture->height : 0);
  windows[w->id] = w;
  vexlora_page_note_window(w->id, NumberOf(owner));
  return w;
}

bool NativePosition(NativeWindow* w, int* x, int* y) {
  if (w == nullptr) return false;
  *x = w->x;
  *y = w->y;
  return true;
}

void DestroyNative(NativeWindow* w) {
  if (w == nullptr) return;
  vexlora_page_destroy_window(w->id);
  windows.erase(w->id);
  delete w;
}

void SetNativeTitle(NativeWindow* w, const char* title) {
  if (w == nullptr) return;
  vexlora_page_set_title(w->id, title ? title : "");
}

// The page copies the pixels out of the program's memory at once (a canvas takes no shared memory).
void Present(NativeWindow* w, const Surface& client) {
  if (w == nullptr || client.width <= 0 || client.height <= 0 || pageHidden.load()) return;
  vexlora_page_present(w->id, client.px.data(), client.width, client.height);
}

void WaitForEvents(int timeoutMs) {
  Inbox& inbox = TheInbox();
  std::deque<PageInput> taken;
  {
    std::unique_lock lock(inbox.lock);
    const auto ready = [&inbox] { return inbox.woken || !inbox.events.empty(); };
    if (timeoutMs < 0) {
      inbox.arrived.wait(lock, ready);
    } else {
      inbox.arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    }
    inbox.woken = false;
    taken.swap(inbox.events);
  }
  for (PageInput& input : taken) {
    const auto it = windows.find(input.window);
    if (it != windows.end()) host::QueueInput(it->second->owner, input.event);
  }
}

void Wake() {
  Inbox& inbox = TheInbox();
  {
    std::lock_guard lock(inbox.lock);
    if (inbox.woken) return;
    inbox.woken = true;
  }
  inbox.arrived.notify_all();
}

bool GetClipboardText(std::string* text) {
  *text = clipboard;
  return true;
}

void SetClipboardText(const std::string& text) { clipboard = text; }

// The page mirrors the controls as page controls, for screen readers, touch screens and on-screen keyboards.
void NoteAccessible(const core::AccessNote& note) {
  vexlora_page_note(static_cast<int>(note.change), NumberOf(note.window), NumberOf(note.parent),
                    static_cast<int>(note.role), note.text.c_str(), note.description.c_str(), note.box.x, note.box.y,
                    note.box.width, note.box.height, note.on ? 1 : 0, note.caret, note.anchor, note.part);
}

void Deliver(int window, InputEvent event) {
  Inbox& inbox = TheInbox();
  {
    std::lock_guard lock(inbox.lock);
    inbox.events.push_back({window, std::move(event)});
  }
  inbox.arrived.notify_all();
}

}  // namespace

const Backend& WebBackend() {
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

// The page's input, called on the browser's thread. kind is an InputKind; text input comes one character at
// a time (a Unicode code point).
extern "C" EMSCRIPTEN_KEEPALIVE void vexlora_web_input(int window, int kind, int x, int y, int key, int mods) {
  Deliver(window, host::MakeInput(static_cast<InputKind>(kind), x, y, static_cast<WPARAM>(key),
                                  static_cast<unsigned>(mods)));
}

// Whether the page is hidden (another tab, a minimised browser), called on the browser's thread.
extern "C" EMSCRIPTEN_KEEPALIVE void vexlora_web_visibility(int hidden) { pageHidden = hidden != 0; }

extern "C" EMSCRIPTEN_KEEPALIVE void vexlora_web_text(int window, int codePoint) {
  std::string utf8;
  const auto c = static_cast<std::uint32_t>(codePoint);
  if (c < 0x80) {
    utf8 += static_cast<char>(c);
  } else if (c < 0x800) {
    utf8 += static_cast<char>(0xC0 | (c >> 6));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    utf8 += static_cast<char>(0xE0 | (c >> 12));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    utf8 += static_cast<char>(0xF0 | (c >> 18));
    utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  }
  Deliver(window, host::MakeInput(InputKind::Text, 0, 0, 0, 0, utf8));
}
