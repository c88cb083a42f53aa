// Run control: the flags, the state lock, the worker's wake-up, and the order in which a run changes state.
#include "motion/run_control.h"

#include <chrono>
#include <condition_variable>
#include <thread>

#include "board/game_state.h"
#include "motion/worker_hooks.h"

namespace {

std::atomic<bool> RunningFlag{false};
std::atomic<bool> MovingFlag{false};
std::atomic<bool> ShowMotionFlag{false};
std::atomic<bool> ClosingFlag{false};

// Changed only by Go and Stop, on the window's thread, exactly where the button's label changes.
bool RunOn = false;

// The idle worker sleeps on this pair. It is made on first use and never destroyed: the process may end
// through exit() while the worker waits on it, and destroying a condition variable that has a waiter hangs.
struct TWake {
  std::mutex mutex;
  std::condition_variable signal;
};
TWake& Wake() {
  static TWake* const wake = new TWake;
  return *wake;
}

// The window's thread's turn at StateLock: how many StateGuards are waiting for it, and the worker's sleep
// until they have had it. The count changes only under the mutex, so a change cannot fall between the
// worker's look at it and its sleep. (std::atomic's wait and notify give no such guarantee everywhere:
// mingw-w64's libstdc++ 12 waits there on a condition variable whose notify does not take its mutex, and a
// notify in that gap is lost for good.) Made on first use and never destroyed, as the wake above.
struct TTurns {
  std::mutex mutex;
  std::condition_variable taken;
  std::atomic<int> waiting{0};  // read without the mutex only to skip it when nobody waits
};
TTurns& Turns() {
  static TTurns* const turns = new TTurns;
  return *turns;
}

// Call after raising Moving or lowering Running. Taking the mutex orders the flag change before the
// waiter's next look, so the change cannot fall between its look and its sleep.
void WakeWorker() {
  { std::lock_guard<std::mutex> lock(Wake().mutex); }
  Wake().signal.notify_all();
}

}  // namespace

const std::atomic<bool>& Running = RunningFlag;
const std::atomic<bool>& Moving = MovingFlag;
const std::atomic<bool>& ShowMotion = ShowMotionFlag;
const std::atomic<bool>& Closing = ClosingFlag;

std::mutex StateLock;

StateGuard::StateGuard() {
  TTurns& turns = Turns();
  {
    std::lock_guard<std::mutex> lock(turns.mutex);
    turns.waiting.fetch_add(1);
  }
  StateLock.lock();
  {
    std::lock_guard<std::mutex> lock(turns.mutex);
    turns.waiting.fetch_sub(1);
  }
  turns.taken.notify_all();
}

StateGuard::~StateGuard() { StateLock.unlock(); }

void LetStateWaitersIn() {
  TTurns& turns = Turns();
  if (turns.waiting.load() == 0) return;  // the common case, after almost every batch
  std::unique_lock<std::mutex> lock(turns.mutex);
  turns.taken.wait(lock, [&turns] { return turns.waiting.load() == 0; });
}

bool RunIsOn() { return RunOn; }

// A fresh start, so the worker begins idle; in the program nothing here has changed since load.
void PrepareWorker() {
  RunOn = false;
  ClosingFlag = false;
  RunningFlag = true;
  MovingFlag = false;
}

void StartRun(Real divisor) {
  {
    StateGuard guard;  // the worker is idle; the lock hands the new velocities to its next batch
    RandomizeVelocities(divisor);
  }
  RunOn = true;
  MovingFlag = true;  // last: the worker starts from the velocities above
  WakeWorker();
}

// The worker finishes the step in progress (and the batch end it completes) at its next look at Moving.
void StopRun() {
  RunOn = false;
  MovingFlag = false;
}

void SetShowMotion(bool show) { ShowMotionFlag = show; }

bool PauseRunForRebuild() {
  if (ClosingFlag) return false;
  MovingFlag = false;
  // The worker finishes its step meanwhile; the rebuild itself takes the state lock, which is what keeps it
  // apart from a draw of the worker.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return true;
}

// The run is still on after a goal whose click the window's thread has not handled yet: the tiles move on
// until that click stops the run.
void ResumeRunAfterRebuild() {
  if (!RunOn) return;
  MovingFlag = true;
  WakeWorker();
}

void EndRunsForShutdown() {
  // Closing first: from now on WM_SIZE does nothing and the worker draws nothing. The destruction takes the
  // state lock after this to release the tile pictures, so no draw that it lets in can meet them released.
  ClosingFlag = true;
  RunningFlag = false;
  MovingFlag = false;
  WakeWorker();
}

// No timed poll: every writer that raises Moving or lowers Running wakes the worker, so an idle program costs
// no processor time at all.
void WaitForRunOrEnd() {
  std::unique_lock<std::mutex> lock(Wake().mutex);
  Wake().signal.wait(lock, [] { return MovingFlag.load() || !RunningFlag.load(); });
}

// Moving is lowered before the click is posted, so a Go that follows the click can never be undone by it.
void EndRunAtGoal(std::unique_lock<std::mutex>& state) {
  state.unlock();  // the title change waits for the window's thread, which may want the lock meanwhile
  WorkerHooks.SetGoalTitle();
  state.lock();
  WorkerHooks.DrawField();
  state.unlock();
  MovingFlag = false;
  WorkerHooks.PostGoalClick();
}
