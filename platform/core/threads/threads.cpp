// Threads for the program: CreateThread on std::thread, waiting for one to end, Sleep.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/win32.h"

namespace core {

struct PlatformThread {
  // Shared by the thread and its handle, so either may go first.
  struct Record {
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    DWORD exitCode = 0;
  };
  std::shared_ptr<Record> record;
  std::thread thread;
  DWORD id = 0;
};

}  // namespace core

using namespace core;

HANDLE CreateThread(void* /*security*/, std::size_t /*stackSize*/, LPTHREAD_START_ROUTINE start, void* param,
                    DWORD /*flags*/, DWORD* threadId) {
  if (start == nullptr) return nullptr;
  static std::atomic<DWORD> nextId{1};
  auto handle = std::make_unique<PlatformThread>();
  handle->record = std::make_shared<PlatformThread::Record>();
  handle->id = nextId.fetch_add(1);
  std::shared_ptr<PlatformThread::Record> record = handle->record;
  try {
    handle->thread = std::thread([record, start, param] {
      const DWORD code = start(param);
      {
        std::lock_guard<std::mutex> lock(record->lock);
        record->done = true;
        record->exitCode = code;
      }
      record->ended.notify_all();
    });
  } catch (const std::system_error&) {
    return nullptr;
  }
  if (threadId != nullptr) *threadId = handle->id;
  return handle.release();
}

DWORD WaitForSingleObject(HANDLE thread, DWORD milliseconds) {
  if (thread == nullptr) return WAIT_FAILED;
  PlatformThread::Record& r = *thread->record;
  std::unique_lock<std::mutex> lock(r.lock);
  if (milliseconds == INFINITE) {
    r.ended.wait(lock, [&r] { return r.done; });
    return WAIT_OBJECT_0;
  }
  return r.ended.wait_for(lock, std::chrono::milliseconds(milliseconds), [&r] { return r.done; }) ? WAIT_OBJECT_0
                                                                                                   : WAIT_TIMEOUT;
}

// Joins a thread that has ended; one still running goes on by itself (detached), as its handle goes away.
BOOL CloseHandle(HANDLE thread) {
  if (thread == nullptr) return FALSE;
  bool done;
  {
    std::lock_guard<std::mutex> lock(thread->record->lock);
    done = thread->record->done;
  }
  if (thread->thread.joinable()) {
    if (done && thread->thread.get_id() != std::this_thread::get_id()) {
      thread->thread.join();
    } else {
      thread->thread.detach();
    }
  }
  delete thread;
  return TRUE;
}

void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
