// The one lock that keeps the window's thread and the simulation worker apart on the tiles and the frame image.
#pragma once

#include <mutex>

// Held by the worker while it steps the tiles (a batch at a time) and around every DrawField; taken by the
// window's thread, through StateGuard, for everything that reads or writes the tiles, FrameBitmap or the
// tile images. Never held across a call that waits for the other thread.
extern std::mutex StateLock;

// The window's thread takes StateLock through this guard. It announces itself first, so that the worker,
// which takes the lock again right after each batch, steps aside instead of winning every time.
class StateGuard {
 public:
  StateGuard();
  ~StateGuard();
  StateGuard(const StateGuard&) = delete;
  StateGuard& operator=(const StateGuard&) = delete;
};

// Worker side: called with StateLock released; returns once every announced StateGuard holds or has held it.
void LetStateWaitersIn();
