// GetSystemMetrics: the screen's size in the program's pixels and the fixed frame of top-level windows.
#include "platform/core/window_frame.h"

#include "platform/core/active_backend.h"
#include "platform/core/windows/desktop_scale.h"
#include "platform/win32.h"

using namespace core;

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      EnsureBackend();
      int w = 0, h = 0;
      desktop_scale::ScreenSize(&w, &h);
      return index == SM_CXSCREEN ? w : h;
    }
    case SM_CYCAPTION:
      return WindowCaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return WindowBorderWidth;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
      return WindowFrameWidth;
    default:
      return 0;
  }
}
