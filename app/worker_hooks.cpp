// The worker's view of the window: drawing the field, the goal's title and click, releasing the frame.
#include "app/worker_hooks.h"

#include "board/game_state.h"
#include "drawing/frame.h"
#include "drawing/window_handles.h"
#include "motion/simulation_worker.h"
#include "platform/vcl.h"

namespace {

// Called with StateLock held. Once the window is being destroyed the worker draws nothing more: the
// destruction takes the lock after raising Closing, so no draw it lets in can meet released pictures.
void DrawFieldForWorker() {
  if (!Closing) DrawField();
}

void SetGoalTitle() { SetWindowTextA(MainWnd, "Goal achieved!"); }

// The form of a click notification from the Go/Stop button: BN_CLICKED, identifier 0, the button's handle.
void PostGoalClick() {
  PostMessageA(MainWnd, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(GoButton));
}

void ReleaseFrame() {
  delete FrameBitmap;
  FrameBitmap = nullptr;
}

}  // namespace

void InstallWorkerHooks() {
  WorkerHooks = TWorkerHooks{DrawFieldForWorker, SetGoalTitle, PostGoalClick, ReleaseFrame};
}
