// The worker's loops: an idle wait on the flags, batches of motion steps, redraws and the end of a run at the goal.
#include "motion/simulation_worker.h"

#include <mutex>

#include "board/game_state.h"
#include "board/goal.h"
#include "extended/thread_precision.h"
#include "motion/run_control.h"
#include "motion/step_motion.h"
#include "motion/worker_hooks.h"

TWorkerHooks WorkerHooks{};
std::atomic<std::uint64_t> StepsTaken{0};

void SimulationThread() {
  UseFullPrecisionOnThisThread();
  std::unique_lock<std::mutex> state(StateLock, std::defer_lock);
  while (Running) {
    WaitForRunOrEnd();
    int batchCounter = 0;
    while (Moving) {
      if (!state.owns_lock()) {
        state.lock();
        if (!Moving) break;  // lowered while the window's thread held the lock
      }
      ++batchCounter;
      StepMotion();
      if (batchCounter == StepsPerFrame) {
        StepsTaken.fetch_add(StepsPerFrame, std::memory_order_relaxed);
        batchCounter = 0;
        if (ShowMotion) WorkerHooks.DrawField();
        if (GoalReached()) EndRunAtGoal(state);
        if (state.owns_lock()) state.unlock();
        LetStateWaitersIn();  // the window's thread gets its turn between two batches
      }
    }
    StepsTaken.fetch_add(batchCounter, std::memory_order_relaxed);  // the unfinished batch, before letting go
    if (state.owns_lock()) state.unlock();
  }
  state.lock();
  WorkerHooks.ReleaseFrame();
  state.unlock();
}
