// Run control: the run flags, the state lock, the worker's wake-up, and every change of a run's state.
#pragma once

#include <atomic>
#include <mutex>

#include "extended/real.h"

// ---- The flags ------------------------------------------------------------------------------------------
// How the window's thread and the worker steer each other. Read anywhere, each afresh at every test;
// written only by the functions below.
extern const std::atomic<bool>& Running;     // the worker lives: raised before it starts, lowered at shutdown
extern const std::atomic<bool>& Moving;      // the worker steps the tiles
extern const std::atomic<bool>& ShowMotion;  // the worker redraws the field after every batch
extern const std::atomic<bool>& Closing;     // the window is being destroyed

// ---- The state lock -------------------------------------------------------------------------------------
// Held by the worker while it steps the tiles (a batch at a time) and around every DrawField; taken by the
// window's thread, through StateGuard, for everything that reads or writes the tiles, FrameBitmap or the
// tile images. Never held across a call that waits for the other thread.
extern std::mutex StateLock;

// The window's thread takes StateLock through this guard. It announces itself first, so that the worker,
// which takes the lock again right after each batch, steps aside instead of winning every time.
class StateGuard {
 public:
  StateGuard();
  ~StateGuard();
  StateGuard(const StateGuard&) = delete;
  StateGuard& operator=(const StateGuard&) = delete;
};

// Worker side: called with StateLock released; returns once every announced StateGuard holds or has held it.
void LetStateWaitersIn();

// ---- The window's thread --------------------------------------------------------------------------------
// Whether a run is on as the user sees it: from the Go that starts it to the Stop that ends it, the click
// that the worker posts at the goal included. Moving is lowered meanwhile by a rebuild and by the goal.
bool RunIsOn();

// Start-up, before the worker is created: Running raised, Moving lowered, no run on.
void PrepareWorker();

// Go, after the panel shows the run: new velocities for divisor (> 0), then the worker is set going.
void StartRun(Real divisor);

// Stop (the user's click or the goal's), after the panel shows the stop: the worker idles after its step.
void StopRun();

// "Visible" ticked or unticked: whether the worker redraws after its batches.
void SetShowMotion(bool show);

// Around a rebuild of the frame image. PauseRunForRebuild returns false once the window is closing: then
// nothing is rebuilt. Otherwise it lowers Moving and gives the worker 50 ms to finish its step;
// ResumeRunAfterRebuild sets the run going again when it is still on.
bool PauseRunForRebuild();
void ResumeRunAfterRebuild();

// Shutdown, first of all: Closing raised, Running and Moving lowered, the worker woken to end.
void EndRunsForShutdown();

// ---- The worker -----------------------------------------------------------------------------------------
// The idle pause: returns once Moving is raised or Running lowered.
void WaitForRunOrEnd();

// The goal, found at a batch end with StateLock held through state: the title, a last picture, Moving
// lowered, then the click of Go/Stop queued for the window's thread. Returns with StateLock released.
void EndRunAtGoal(std::unique_lock<std::mutex>& state);
