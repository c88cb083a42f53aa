// The simulation worker: idles on the run flags, steps the tiles in batches, redraws and tests for the goal.
#pragma once

#include <atomic>
#include <cstdint>

// What the worker needs of the drawing and the window, installed by the program before the worker starts.
// The worker itself knows no window library.
struct TWorkerHooks {
  void (*DrawField)();      // composes the field and shows it; called with StateLock held
  void (*SetGoalTitle)();   // the title "Goal achieved!"; called without StateLock (it waits for the window)
  void (*PostGoalClick)();  // queues a click of the Go/Stop button; never waits
  void (*ReleaseFrame)();   // releases FrameBitmap as the worker ends; called with StateLock held
};

extern TWorkerHooks WorkerHooks;

// Motion steps the worker has carried out since the program started, brought up to date after every batch
// and whenever a run pauses. Only for measuring.
extern std::atomic<std::uint64_t> StepsTaken;

// The body of the worker thread. Returns once Running has been found lowered and FrameBitmap is released.
void SimulationThread();

// Wakes the worker from its idle pause; call after raising Moving or lowering Running.
void WakeWorker();
