// Start-up: frame image, font, class, tile pictures, field, first deal, window, worker; then the message loop.
#include "app/startup.h"

#include <cstdio>
#include <cstdlib>

#include "app/main_window.h"
#include "app/window_handles.h"
#include "app/install_worker_hooks.h"
#include "board/game_state.h"
#include "board/shuffle.h"
#include "drawing/frame.h"
#include "drawing/tile_images.h"
#include "motion/run_control.h"
#include "motion/simulation_worker.h"

HANDLE WorkerThread = nullptr;
DWORD WorkerEndLimitMs = 10000;

namespace {

constexpr int WindowWidth = 450;
constexpr int WindowHeight = 350;
constexpr DWORD MainWindowStyle = WS_VISIBLE | WS_SYSMENU | WS_MINIMIZEBOX;  // fixed size, no maximise
static_assert(MainWindowStyle == 0x100A0000);

// The message loop's one record.
MSG Msg;

DWORD WorkerEntry(void*) {
  SimulationThread();
  return 0;
}

void RegisterMainClass(HINSTANCE module) {
  WNDCLASSA wc{};
  wc.style = 0;
  wc.lpfnWndProc = MainWndProc;
  wc.hInstance = nullptr;
  wc.hIcon = LoadIconA(module, "MAINICON");
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
  wc.lpszClassName = MainClassName;
  RegisterClassA(&wc);
}

// The window system refused the main window. If it did so after the window's creation had begun, the
// window's WM_DESTROY has already given back the pictures, the font and the class, and these find nothing.
int GiveUpWithoutWindow(HINSTANCE module) {
  std::fputs("vexlora: the main window could not be made\n", stderr);
  ReleaseTileImages();
  DeleteObject(ControlFont);
  ControlFont = nullptr;
  UnregisterClassA(MainClassName, module);
  ReleaseFrameBitmap();
  return 1;
}

// No thread for the worker: the window goes again, and its WM_DESTROY gives back what start-up made but the
// frame image, which the worker would have released.
int GiveUpWithoutWorker() {
  std::fputs("vexlora: the simulation worker could not be started\n", stderr);
  DestroyWindow(MainWnd);
  ReleaseFrameBitmap();
  return 1;
}

}  // namespace

int VexloraMain() {
  HINSTANCE module = GetModuleHandleA(nullptr);
  CreateFrameBitmap();
  ControlFont = CreateFontA(8, 0, 0, 0, FW_DONTCARE, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
  RegisterMainClass(module);
  FieldRect = TRect{0, 0, TileSize - 1, TileSize - 1};  // the fill area of a tile picture
  CreateTileImages();
  FieldRect = PlayingField;
  NewGame();
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  MainWnd = CreateWindowExA(0, MainClassName, MainTitle, MainWindowStyle, (screenWidth - WindowWidth) / 2,
                            (screenHeight - WindowHeight) / 2, WindowWidth, WindowHeight, nullptr, nullptr,
                            module, nullptr);
  if (MainWnd == nullptr) return GiveUpWithoutWindow(module);
  PostMessageA(MainWnd, WM_SIZE, 0, 0);  // sizes the frame now that MainWnd is known
  PrepareWorker();
  InstallWorkerHooks();
  WorkerThread = CreateThread(nullptr, 0, WorkerEntry, nullptr, 0, nullptr);
  if (WorkerThread == nullptr) return GiveUpWithoutWorker();
  while (GetMessageA(&Msg, nullptr, 0, 0)) {
    TranslateMessage(&Msg);
    DispatchMessageA(&Msg);
  }
  // The worker has been told to end; wait for it so it never outlives the pictures and the frame it uses.
  // One that is still running would go on touching them while the process takes them down: end it all here.
  if (WaitForSingleObject(WorkerThread, WorkerEndLimitMs) != WAIT_OBJECT_0) {
    std::fprintf(stderr, "vexlora: the simulation worker has not ended %u ms after the window closed\n",
                 static_cast<unsigned>(WorkerEndLimitMs));
    std::_Exit(1);
  }
  CloseHandle(WorkerThread);
  WorkerThread = nullptr;
  return 0;
}
