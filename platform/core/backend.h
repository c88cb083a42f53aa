// The one interface a backend implements: a native window per top-level window, events, the clipboard.
// Two backends exist, chosen at link time: sdl (a real window) and headless (an in-memory screen for tests).
#pragma once

#include <string>

#include "platform/core/resources.h"
#include "platform/core/surface.h"
#include "platform/win32.h"

struct NativeWindow;

namespace backend {

// Opens the backend; false with a one-line reason when it cannot run (no display). Called once, lazily.
bool Open(std::string* error);
void Close();

void ScreenSize(int* width, int* height);

// A top-level window showing a client area of clientW x clientH at outer position (x, y). `owner` is handed
// back in QueueInput calls. `icon` may be null. `ownedBy`, when given, makes it a dialog of that window: kept
// above it by the window manager, with a close box but no minimise box.
NativeWindow* CreateNative(HWND owner, const char* title, int x, int y, int clientW, int clientH,
                           const PlatformIcon* icon, NativeWindow* ownedBy = nullptr);
// Where the window stands now, in the terms of CreateNative's x and y (the user may have moved it); false
// when that is not known.
bool NativePosition(NativeWindow* w, int* x, int* y);
void DestroyNative(NativeWindow* w);
void SetNativeTitle(NativeWindow* w, const char* title);

// Shows the client surface; the caller holds the surface's guard. Window's thread only; must not block long.
void Present(NativeWindow* w, const Surface& client);

// Waits until native events arrive, Wake() is called, or timeoutMs passes (-1: no limit); queues the events
// it finds with QueueInput. Window's thread only.
void WaitForEvents(int timeoutMs);
// Makes a pending or the next WaitForEvents return; any thread; coalesced, never blocks.
void Wake();

bool GetClipboardText(std::string* text);
void SetClipboardText(const std::string& text);

}  // namespace backend
