// The layer's one lock: every window, every thread's queue and every call handed across threads is guarded by it.
#pragma once

#include <mutex>

namespace core {

std::mutex& LayerLock();

}  // namespace core
