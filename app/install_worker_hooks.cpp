// The worker's view of the window: drawing the field, the goal's title and click, releasing the frame.
#include "app/install_worker_hooks.h"

#include "app/window_handles.h"
#include "drawing/frame.h"
#include "motion/run_control.h"
#include "motion/worker_hooks.h"

namespace {

// Called with StateLock held. Once Closing is raised the worker draws nothing more, so the destruction can
// release the tile pictures under the lock (see EndRunsForShutdown).
void DrawFieldForWorker() {
  if (!Closing) DrawField(MainWnd);
}

void SetGoalTitle() { SetWindowTextA(MainWnd, "Goal achieved!"); }

// The form of a click notification from the Go/Stop button: BN_CLICKED, identifier 0, the button's handle.
void PostGoalClick() {
  PostMessageA(MainWnd, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(GoButton));
}

}  // namespace

void InstallWorkerHooks() {
  WorkerHooks = TWorkerHooks{DrawFieldForWorker, SetGoalTitle, PostGoalClick, ReleaseFrameBitmap};
}
