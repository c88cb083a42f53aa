// Bounded waiting for tests and measuring tools: poll a condition until it holds or the time is up.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

// True as soon as condition() holds, false once limit has passed without it; condition is polled every poll.
inline bool WaitFor(const std::function<bool()>& condition,
                    std::chrono::steady_clock::duration limit = std::chrono::seconds(10),
                    std::chrono::steady_clock::duration poll = std::chrono::milliseconds(1)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(poll);
  }
  return true;
}
