// What the page's measuring script (tests/web/measure.mjs) reads of the running program and sets up in it:
// the motion steps taken so far, and the same endless run as the desktop's measurement, so that the two
// count steps over the same trajectory; and for the page's memory test (tests/web/many_boxes_test.mjs) the
// program's heap.
#include <emscripten.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>

#include "board/game_state.h"
#include "board/random.h"
#include "motion/run_control.h"
#include "motion/simulation_worker.h"

extern "C" EMSCRIPTEN_KEEPALIVE double vexlora_web_steps_taken() { return static_cast<double>(StepsTaken.load()); }

// A layout and ten velocity draws whose run at speed 0.5 never passes the goal (the desktop's measurement
// stages the same); the next Go starts it.
extern "C" EMSCRIPTEN_KEEPALIVE void vexlora_web_stage_endless_run() {
  static constexpr int Cells[5] = {2, 5, 4, 1, 3};
  static constexpr std::uint32_t Draws[10] = {0xd3c8e51fu, 0xa4df9725u, 0x821bd0f2u, 0xeb2d30f3u, 0x8100b650u,
                                              0x589e8573u, 0x9667605bu, 0x6afa0b6bu, 0x1e966e5eu, 0xe95f456bu};
  StateGuard guard;
  for (int n = 1; n <= TileCount; ++n) {
    Tiles[n].X = 100 + (Cells[n - 1] - 1) % 3 * TileSize;
    Tiles[n].Y = 100 + (Cells[n - 1] - 1) / 3 * TileSize;
  }
  ScriptRandomWords(Draws, 10);
}

// The bytes the program's live allocations hold, as its allocator counts them.
extern "C" EMSCRIPTEN_KEEPALIVE double vexlora_web_heap_in_use() { return static_cast<double>(mallinfo().uordblks); }

// How far the heap reaches into the module's memory, which is fixed: an allocation the heap cannot grow for
// ends the program.
extern "C" EMSCRIPTEN_KEEPALIVE double vexlora_web_heap_end() {
  return static_cast<double>(reinterpret_cast<std::uintptr_t>(sbrk(0)));
}
