// The window table: every window the layer made, found by its handle, under the layer's lock.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/windows/window_record.h"

namespace core {

// Adds a new window's record (and makes it a child of its parent); takes the lock itself.
void AddWindow(std::unique_ptr<PlatformWindow> window);

// A window that exists and is not destroyed; the caller holds LayerLock().
PlatformWindow* LiveWindowLocked(HWND hWnd);
// The same, taking the lock itself.
PlatformWindow* LiveWindow(HWND hWnd);

// Every record, in the order the windows were made, destroyed ones too (look at `alive`); caller holds
// LayerLock(). A destroyed window's record stays, so that a handle another thread still holds is never
// dangling; freeing it would mean taking it out here, and out of the set LiveWindowLocked looks in.
const std::vector<std::unique_ptr<PlatformWindow>>& WindowsLocked();

// True when the calling thread created hWnd.
bool OnWindowThread(HWND hWnd);
// Calls a window's procedure directly on the calling thread; 0 for a window that no longer exists.
LRESULT CallWindowProcedure(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Forgets every window (tests, with no loop running); caller holds LayerLock().
void ForgetWindowsLocked();

}  // namespace core
