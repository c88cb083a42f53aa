// What the simulation worker needs of the drawing and the window; the worker itself knows no window library.
#pragma once

// Installed by the program before the worker starts.
struct TWorkerHooks {
  void (*DrawField)();      // composes the field and shows it; called with StateLock held
  void (*SetGoalTitle)();   // the title "Goal achieved!"; called without StateLock (it waits for the window)
  void (*PostGoalClick)();  // queues a click of the Go/Stop button; never waits
  void (*ReleaseFrame)();   // releases FrameBitmap as the worker ends; called with StateLock held
};

extern TWorkerHooks WorkerHooks;
