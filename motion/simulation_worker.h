// The simulation worker: idles on the run flags, steps the tiles in batches, redraws and tests for the goal.
#pragma once

#include <atomic>
#include <cstdint>

// Motion steps the worker has carried out since the program started, brought up to date after every batch
// and whenever a run pauses. Only for measuring.
extern std::atomic<std::uint64_t> StepsTaken;

// The body of the worker thread; it reaches the window only through WorkerHooks (motion/worker_hooks.h).
// Returns once Running has been found lowered and FrameBitmap is released.
void SimulationThread();
