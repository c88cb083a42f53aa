// Threads made through the layer compute with the 64-bit mantissa of long double, as on Linux.
//
// Windows starts every thread but the first with the x87 unit rounding to 53 bits, as for double (the C
// runtime sets the first thread to 64 bits before main), and it restores that setting after the loader's
// per-thread callbacks have run, so only the thread's own code can change it. The motion runs on a thread
// of its own and must round as the Linux build does, bit for bit: the layer's CreateThread starts the thread
// in a function that sets 64 bits first and then calls the caller's.
#include <limits>
#include <memory>

#include "platform/win32.h"

#undef CreateThread  // below, the system's own

// Motion and goal test rely on the 80-bit extended type, which mingw-w64 gives on x86-64 as on Linux.
static_assert(std::numeric_limits<long double>::digits == 64 && sizeof(long double) == 16,
              "the Windows build needs long double to be the 80-bit x87 extended type");

namespace {

struct ThreadStart {
  LPTHREAD_START_ROUTINE start;
  LPVOID param;
};

void UseExtendedPrecision() {
  unsigned short control = 0;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  control |= 0x0300;  // precision control: 64-bit mantissa
  __asm__ volatile("fldcw %0" : : "m"(control));
}

DWORD WINAPI StartWithExtendedPrecision(LPVOID record) {
  const ThreadStart start = *static_cast<ThreadStart*>(record);
  delete static_cast<ThreadStart*>(record);
  UseExtendedPrecision();
  return start.start(start.param);
}

}  // namespace

HANDLE ExtendedPrecisionCreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                                     LPVOID param, DWORD flags, LPDWORD threadId) {
  if (start == nullptr) return nullptr;
  auto record = std::make_unique<ThreadStart>(ThreadStart{start, param});
  HANDLE thread = CreateThread(security, stackSize, StartWithExtendedPrecision, record.get(), flags, threadId);
  if (thread != nullptr) record.release();  // the new thread owns it now
  return thread;
}
