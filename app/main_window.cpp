// MainWndProc: hands creation and commands to the panel, size and paint to the drawing, and shuts down.
#include "app/main_window.h"

#include "app/control_panel.h"
#include "app/window_handles.h"
#include "drawing/frame.h"
#include "drawing/tile_images.h"
#include "motion/run_control.h"

namespace {

void SetMinimumTrackSize(LPARAM lParam) {
  MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
  info->ptMinTrackSize = POINT{350, 250};
}

// WM_SIZE: a run pauses while the frame is rebuilt, and goes on if it is still on.
void ResizeFrame() {
  if (!PauseRunForRebuild()) return;  // the window is closing
  RebuildFrame(MainWnd);
  ResumeRunAfterRebuild();
}

// WM_DESTROY. The worker sees Running lowered and ends by itself; the program waits for it after the loop.
void Shutdown() {
  EndRunsForShutdown();
  DeleteObject(ControlFont);
  ControlFont = nullptr;  // a start-up that gives up after a failed window creation finds it gone
  {
    StateGuard guard;  // no DrawField is reading the pictures while they go
    ReleaseTileImages();
  }
  UnregisterClassA(MainClassName, GetModuleHandleA(nullptr));
  Sleep(100);
  PostQuitMessage(0);
}

}  // namespace

LRESULT MainWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      BuildControlPanel(hWnd);
      return 0;
    case WM_DESTROY:
      Shutdown();
      return 0;
    case WM_SIZE:
      ResizeFrame();
      return 0;
    case WM_PAINT:
      PaintFrame(hWnd);
      return 0;
    case WM_GETMINMAXINFO:
      SetMinimumTrackSize(lParam);
      return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) != BN_CLICKED) break;  // the speed box's notifications
      HandleCommand(reinterpret_cast<HWND>(lParam));
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}
