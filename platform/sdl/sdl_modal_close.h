// A close asked for while SDL shows a message box ends the box, so the program can go on to its shutdown.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace sdl_modal_close {

// SDL shows a message box in a child process and waits for it, so the window's thread sees nothing of what
// happens meanwhile. For as long as a watch lives, a thread of its own looks every 10 ms for a close: a
// SIGINT or SIGTERM, or the window manager asking to close one of our windows. Once one has come it ends
// the box's process. The request itself is left where it was, for the message loop to act on.
class Watch {
 public:
  Watch();  // on the thread that is about to show the box
  ~Watch();
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

 private:
  void Run();

  pid_t thread_;                 // the box's process is a child of this thread
  std::set<pid_t> oldChildren_;  // children it had before: not the box's
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread watcher_;
};

}  // namespace sdl_modal_close
