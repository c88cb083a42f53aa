// MessageBoxA: a modal box shown by the backend, during which sends from other threads cannot hang.
#include <memory>
#include <mutex>

#include "platform/core/backend.h"
#include "platform/core/window_state.h"

// The backend's box runs its own loop and cannot run the layer's handed-over calls. While it is up, a send
// from another thread is refused with 0 at once, except a text change, which is kept and carried out as
// soon as the box is dismissed (the sender is told it succeeded). Calls already waiting are answered first.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT /*type*/) {
  EnsureBackend();
  ThreadQueue& q = CurrentQueue();
  RunPendingCalls();
  NativeWindow* native = nullptr;
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    if (PlatformWindow* w = LiveWindowLocked(owner); w != nullptr && w->queue == &q) native = w->top->native;
    ++q.modalDepth;
    // A call that slipped in after the calls above were run would otherwise wait for the box.
    CancelCallsLocked([&q](HWND h) { return h->queue == &q; });
  }
  const int result = backend::ShowMessageBox(native, text ? text : "", caption ? caption : "Error");
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    --q.modalDepth;
  }
  RunPendingCalls();
  return result;
}
