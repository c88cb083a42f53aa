// The x87 unit's precision, set per thread: every result of the hardware type rounded to its 64-bit
// significand, on whichever system the thread was started.
#pragma once

#include <type_traits>

#include "extended/real.h"

// Windows starts every thread but the first with the x87 unit rounding to 53 bits, as for double (the C
// runtime sets the first thread to 64 bits before main), and puts that setting back after the loader's
// per-thread callbacks, so only the thread's own code can change it; Linux starts every thread with 64 bits.
// A thread that computes the motion calls this first, so that it rounds as every other build does, bit for
// bit. Where Real is the software type, which uses no x87 unit, it does nothing.
inline void UseFullPrecisionOnThisThread() {
  if constexpr (std::is_same_v<Real, long double>) {
    unsigned short control = 0;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    control |= 0x0300;  // precision control: 64-bit significand
    __asm__ volatile("fldcw %0" : : "m"(control));
  }
}
