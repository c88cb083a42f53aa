// What the simulation worker needs of the drawing and the window, installed by the program before the worker
// starts. The worker itself knows no window library.
#pragma once

struct TWorkerHooks {
  void (*DrawField)();      // composes the field and shows it; called with StateLock held
  void (*SetGoalTitle)();   // the title "Goal achieved!"; called without StateLock (it waits for the window)
  void (*PostGoalClick)();  // queues a click of the Go/Stop button; never waits
  void (*ReleaseFrame)();   // releases FrameBitmap as the worker ends; called with StateLock held
};

extern TWorkerHooks WorkerHooks;
