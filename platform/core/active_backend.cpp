// Choosing the backend: the null one until the program hands over its own, opened once when first needed.
#include <atomic>
#include <mutex>
#include <string>

#include "platform/core/active_backend.h"
#include "platform/core/host.h"

namespace core {

namespace {

// No display at all: opening it fails, so nothing below is reached by a window or a loop.
bool NullOpen(std::string* error) {
  if (error) *error = "no graphical display: the program chose no window system";
  return false;
}
const char* NullClose() { return nullptr; }
void NullScreenSize(int* width, int* height) { *width = *height = 0; }
NativeWindow* NullCreateNative(HWND, const char*, int, int, int, int, const PlatformIcon*, NativeWindow*) {
  return nullptr;
}
bool NullNativePosition(NativeWindow*, int*, int*) { return false; }
void NullDestroyNative(NativeWindow*) {}
void NullSetNativeTitle(NativeWindow*, const char*) {}
void NullPresent(NativeWindow*, const Surface&) {}
void NullWaitForEvents(int) {}
void NullWake() {}
bool NullGetClipboardText(std::string*) { return false; }
void NullSetClipboardText(const std::string&) {}
void NullNoteAccessible(const AccessNote&) {}

constexpr Backend NullTable{.open = NullOpen,
                            .close = NullClose,
                            .screenSize = NullScreenSize,
                            .createNative = NullCreateNative,
                            .nativePosition = NullNativePosition,
                            .destroyNative = NullDestroyNative,
                            .setNativeTitle = NullSetNativeTitle,
                            .present = NullPresent,
                            .waitForEvents = NullWaitForEvents,
                            .wake = NullWake,
                            .getClipboardText = NullGetClipboardText,
                            .setClipboardText = NullSetClipboardText,
                            .noteAccessible = NullNoteAccessible};

std::atomic<const Backend*> chosen{&NullTable};
std::atomic<const Backend*> opened{nullptr};
std::mutex openLock;

}  // namespace

void ChooseBackend(const Backend& backend) { chosen.store(&backend); }

const char* CloseBackend() {
  std::lock_guard<std::mutex> lock(openLock);
  const Backend* b = opened.exchange(nullptr);
  return b != nullptr ? b->close() : nullptr;
}

const Backend& NullBackend() { return NullTable; }

const Backend& ChosenBackend() { return *chosen.load(); }

void EnsureBackend() {
  const Backend* b = chosen.load();
  if (opened.load() == b) return;
  std::lock_guard<std::mutex> lock(openLock);
  if (opened.load() == b) return;
  std::string error;
  // Nothing to shut down in order yet, and exit handlers could wait on threads already running.
  if (!b->open(&error)) host::EndProcessNow(error.empty() ? "the window system cannot be opened" : error.c_str(), 1);
  opened.store(b);
}

}  // namespace core
