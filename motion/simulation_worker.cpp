// The worker's loops: an idle wait on the flags, batches of motion steps, redraws and the end of a run at the goal.
#include "motion/simulation_worker.h"

#include <condition_variable>
#include <mutex>

#include "board/game_state.h"
#include "board/goal.h"
#include "motion/state_lock.h"
#include "motion/step_motion.h"

TWorkerHooks WorkerHooks{};
std::atomic<std::uint64_t> StepsTaken{0};

namespace {

// Never destroyed: the process may end (exit() from any thread) while the idle worker still waits here, and
// destroying a condition variable with a waiter blocks for ever.
std::mutex& WakeMutex = *new std::mutex;
std::condition_variable& WakeSignal = *new std::condition_variable;

// The idle pause lasts until a run starts or the program closes. Every writer that raises Moving or lowers
// Running calls WakeWorker, so no timed poll is needed: an idle program costs no processor time at all.
void IdlePause() {
  std::unique_lock<std::mutex> wake(WakeMutex);
  WakeSignal.wait(wake, [] { return Moving.load() || !Running.load(); });
}

// The goal: title, a last picture, the run lowered, and a click of Go/Stop queued for the window's thread.
// Moving is lowered before the click is posted, so a Go that follows the click can never be undone by it.
void EndRunAtGoal(std::unique_lock<std::mutex>& state) {
  state.unlock();  // the title change waits for the window's thread, which may want the lock meanwhile
  WorkerHooks.SetGoalTitle();
  state.lock();
  WorkerHooks.DrawField();
  state.unlock();
  Moving = false;
  WorkerHooks.PostGoalClick();
}

}  // namespace

void WakeWorker() {
  { std::lock_guard<std::mutex> wake(WakeMutex); }  // orders the flag change before a waiter's next look
  WakeSignal.notify_all();
}

void SimulationThread() {
  std::unique_lock<std::mutex> state(StateLock, std::defer_lock);
  while (Running) {
    IdlePause();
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
