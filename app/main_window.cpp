// MainWndProc: hands creation and commands to the panel, size and paint to the drawing, and shuts down.
#include "app/main_window.h"

#include "app/control_panel.h"
#include "board/game_state.h"
#include "drawing/frame.h"
#include "drawing/tile_images.h"
#include "drawing/window_handles.h"
#include "motion/simulation_worker.h"
#include "motion/state_lock.h"

namespace {

void SetMinimumTrackSize(LPARAM lParam) {
  MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
  info->ptMinTrackSize = POINT{350, 250};
}

// WM_DESTROY. The worker sees Running lowered and ends by itself; the program waits for it after the loop.
void Shutdown() {
  Closing = true;  // from now on WM_SIZE does nothing, and the worker draws nothing
  Running = false;
  Moving = false;
  WakeWorker();
  DeleteObject(ControlFont);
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
      RebuildFrame();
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
