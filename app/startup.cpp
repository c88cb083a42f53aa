// Start-up: frame image, font, class, tile pictures, field, first deal, window, worker; then the message loop.
#include "app/startup.h"

#include "app/main_window.h"
#include "app/worker_hooks.h"
#include "board/game_state.h"
#include "board/shuffle.h"
#include "drawing/frame.h"
#include "drawing/tile_images.h"
#include "drawing/window_handles.h"
#include "motion/simulation_worker.h"
#include "platform/vcl.h"

HANDLE WorkerThread = nullptr;

namespace {

constexpr int WindowWidth = 450;
constexpr int WindowHeight = 350;
constexpr DWORD MainWindowStyle = WS_VISIBLE | WS_SYSMENU | WS_MINIMIZEBOX;  // fixed size, no maximise
static_assert(MainWindowStyle == 0x100A0000);
// The worker ends within a batch of steps once Running is lowered; this bound is only a safety net.
constexpr DWORD WorkerEndTimeoutMs = 10000;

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

// No window could be opened (no display): give back what start-up made so far.
int GiveUpWithoutWindow(HINSTANCE module) {
  ReleaseTileImages();
  DeleteObject(ControlFont);
  UnregisterClassA(MainClassName, module);
  delete FrameBitmap;
  FrameBitmap = nullptr;
  return 1;
}

}  // namespace

int VexloraMain() {
  HINSTANCE module = GetModuleHandleA(nullptr);
  FrameBitmap = new TBitmap;
  FrameBitmap->SetPixelFormat(pf24bit);
  ControlFont = CreateFontA(8, 0, 0, 0, FW_DONTCARE, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
  RegisterMainClass(module);
  FieldRect = TRect{0, 0, 39, 39};  // the fill area of a tile picture
  CreateTileImages();
  FieldRect.Left = 100;
  FieldRect.Top = 100;
  FieldRect.Right = FieldRect.Left + 3 * TileSize + 1;
  FieldRect.Bottom = FieldRect.Top + 2 * TileSize + 1;
  NewGame();
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  MainWnd = CreateWindowExA(0, MainClassName, " Vexlora", MainWindowStyle, (screenWidth - WindowWidth) / 2,
                            (screenHeight - WindowHeight) / 2, WindowWidth, WindowHeight, nullptr, nullptr,
                            module, nullptr);
  if (MainWnd == nullptr) return GiveUpWithoutWindow(module);
  PostMessageA(MainWnd, WM_SIZE, 0, 0);  // sizes the frame now that MainWnd is known
  Running = true;
  Moving = false;
  InstallWorkerHooks();
  WorkerThread = CreateThread(nullptr, 0, WorkerEntry, nullptr, 0, nullptr);
  while (GetMessageA(&Msg, nullptr, 0, 0)) {
    TranslateMessage(&Msg);
    DispatchMessageA(&Msg);
  }
  // The worker has been told to end; wait for it so it never outlives the pictures and the frame it uses.
  WaitForSingleObject(WorkerThread, WorkerEndTimeoutMs);
  CloseHandle(WorkerThread);
  WorkerThread = nullptr;
  return 0;
}
