// A helper thread for wake-up timings: each Fire() has it wait 200 us, so that the window's thread is blocked
// in its wait by then, note the time and run the action once.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

// The steady clock's count (nanoseconds here), as FiredAt() gives it.
inline long long SteadyNow() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

class DelayedTrigger {
 public:
  explicit DelayedTrigger(std::function<void()> action) : action_(std::move(action)), thread_([this] { Run(); }) {}
  ~DelayedTrigger() {
    quit_ = true;
    thread_.join();
  }
  DelayedTrigger(const DelayedTrigger&) = delete;
  DelayedTrigger& operator=(const DelayedTrigger&) = delete;

  // Starts one round; FiredAt() reads 0 until the action is about to run.
  void Fire() {
    firedAt_ = 0;
    ++go_;
  }
  long long FiredAt() const { return firedAt_.load(); }

 private:
  void Run() {
    int seen = 0;
    while (!quit_) {
      if (go_.load() == seen) {
        std::this_thread::yield();
        continue;
      }
      seen = go_.load();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      firedAt_ = SteadyNow();
      action_();
    }
  }

  std::function<void()> action_;
  std::atomic<int> go_{0};
  std::atomic<long long> firedAt_{0};
  std::atomic<bool> quit_{false};
  std::thread thread_;  // last, so it starts once everything it reads is made
};
