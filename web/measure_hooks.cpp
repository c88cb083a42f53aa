// What the page's measuring script reads of the running program: the motion steps taken so far.
#include <emscripten.h>

#include "motion/simulation_worker.h"

extern "C" EMSCRIPTEN_KEEPALIVE double vexlora_web_steps_taken() { return static_cast<double>(StepsTaken.load()); }
