// The window table: every window that exists, found by its handle, under the layer's lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/windows/window_record.h"

namespace core {

// A hold on a window's record: it stays in memory, destroyed or not, for as long as the hold lasts.
using WindowRef = std::shared_ptr<PlatformWindow>;

// A new window's record, not yet in the table.
WindowRef NewWindowRecord();
// Gives a new window its handle and adds its record (and makes it a child of its parent); takes the lock
// itself. Handles are never given out twice; null once they have run out, and the window is not made.
HWND AddWindow(WindowRef window);
// Takes destroyed windows out of the table: their handles name nothing from now on, and each record goes as
// soon as nothing holds it. Caller holds LayerLock().
void RemoveWindowsLocked(const std::vector<HWND>& destroyed);

// A window that exists (DestroyWindow has not finished with it); the caller holds LayerLock(), and the record
// may be used while it does. Null for any other handle.
PlatformWindow* LiveWindowLocked(HWND hWnd);
// The same with a hold on the record; caller holds LayerLock().
WindowRef HoldWindowLocked(HWND hWnd);
// The same, taking the lock itself.
WindowRef LiveWindow(HWND hWnd);

// Every window that exists, by handle, in the order they were made; caller holds LayerLock().
const std::map<std::uintptr_t, WindowRef>& WindowsLocked();
// The top-level window of a window that exists; null for any other handle. Takes the lock itself.
HWND TopOf(HWND hWnd);
// How many window records there are, in the table or held after their window was destroyed (tests: a
// destroyed window's record must go).
long WindowRecordCount();

// True when the calling thread created hWnd (false when it does not exist); takes the lock itself.
bool OnWindowThread(HWND hWnd);
// True when the calling thread created w.
bool OnWindowThread(const PlatformWindow& w);
// Calls a window's procedure directly on the calling thread, holding its record until it returns; 0 for a
// window that no longer exists.
LRESULT CallWindowProcedure(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Forgets every window (tests, with no loop running); caller holds LayerLock().
void ForgetWindowsLocked();

}  // namespace core
