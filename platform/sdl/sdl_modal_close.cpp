// Watching for a close while a message box blocks the window's thread, and ending the box when one comes.
#include "platform/sdl/sdl_modal_close.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "platform/core/window_state.h"
#include "platform/sdl/sdl_x11.h"

namespace sdl_modal_close {

namespace {

std::set<pid_t> ChildrenOf(pid_t thread) {
  std::set<pid_t> children;
  std::ifstream list("/proc/self/task/" + std::to_string(thread) + "/children");
  pid_t child;
  while (list >> child) children.insert(child);
  return children;
}

}  // namespace

Watch::Watch() : thread_(gettid()), oldChildren_(ChildrenOf(thread_)), watcher_([this] { Run(); }) {}

Watch::~Watch() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  watcher_.join();
}

void Watch::Run() {
  bool closeAsked = false;
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (!closeAsked) closeAsked = SignalCloseRequested() || sdl_x11::CloseRequestWaiting();
    if (closeAsked) {
      // The child inherited our SIGTERM handling, which only passes the signal on to us: it takes a KILL.
      for (pid_t child : ChildrenOf(thread_)) {
        if (oldChildren_.count(child) == 0) kill(child, SIGKILL);
      }
    }
    stop_.wait_for(lock, std::chrono::milliseconds(10), [this] { return stopping_; });
  }
}

}  // namespace sdl_modal_close
