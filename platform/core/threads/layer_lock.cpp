// The layer's one lock.
#include "platform/core/threads/layer_lock.h"

namespace core {

std::mutex& LayerLock() {
  // Never destroyed: threads the program leaves running may still post while the process exits.
  static std::mutex* lock = new std::mutex;
  return *lock;
}

}  // namespace core
