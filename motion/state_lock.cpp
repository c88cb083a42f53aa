// The state lock and the hand-over that keeps the worker from starving the window's thread.
#include "motion/state_lock.h"

#include <atomic>

std::mutex StateLock;

namespace {
// How many StateGuards are waiting for the lock right now.
std::atomic<int> StateWaiters{0};
}  // namespace

StateGuard::StateGuard() {
  StateWaiters.fetch_add(1);
  StateLock.lock();
  StateWaiters.fetch_sub(1);
  StateWaiters.notify_all();
}

StateGuard::~StateGuard() { StateLock.unlock(); }

void LetStateWaitersIn() {
  for (int waiting = StateWaiters.load(); waiting != 0; waiting = StateWaiters.load()) {
    StateWaiters.wait(waiting);
  }
}
