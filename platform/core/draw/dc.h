// Device contexts: what a drawing call writes into, and how a write reaches the screen.
#pragma once

#include <memory>
#include <mutex>

#include "platform/core/surface.h"
#include "platform/win32.h"

namespace core {

struct PlatformWindow;

// A device context names a surface, the lock that guards it, and an origin and clip inside it.
// Image contexts (TCanvas::Handle) have no lock of their own: the toy keeps an image to one thread at a time.
// Window contexts (GetDC, BeginPaint) point into the top-level window's client surface, which the window's
// thread presents while other threads may draw: every access goes through `guard`.
struct PlatformDC {
  Surface* surface = nullptr;
  std::mutex* guard = nullptr;  // null for image contexts
  // For GetDC/BeginPaint contexts the top-level window whose picture `surface` is, held so that the picture
  // outlives a destroy of the window while another thread still draws; null for images.
  std::shared_ptr<PlatformWindow> window;
  // Called with `window` after a drawing call changed pixels of a window context, with the guard released:
  // the window layer marks the picture for presenting. Null for images.
  void (*changed)(PlatformWindow* window) = nullptr;
  int originX = 0;              // where the context's (0, 0) lies in `surface`
  int originY = 0;
  int clipW = 0;                // the context's drawable size from its origin
  int clipH = 0;
  bool forImage = false;
};

}  // namespace core
