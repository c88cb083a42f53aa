// SIGINT, SIGTERM and SIGHUP (the terminal that started the program closed) become WM_CLOSE for the main
// window, so the program leaves through its own shutdown.
#include "platform/core/windows/close_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <thread>

#include "platform/core/active_backend.h"

namespace core {

namespace {

std::atomic<bool> closeRequested{false};
std::atomic<int> wakeWriteFd{-1};

// Async-signal-safe: an atomic flag and a write to a pipe. A second signal while the first still waits
// for the loop means the program does not get back to its loop: it then ends the default way. C linkage for
// the C library's handler type; static, because a C name is global even inside a namespace.
extern "C" {
static void OnCloseSignal(int sig) {
  const int savedErrno = errno;
  if (closeRequested.exchange(true)) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  } else {
    const char byte = 1;
    const int fd = wakeWriteFd.load();
    if (fd >= 0) {
      [[maybe_unused]] ssize_t n = write(fd, &byte, 1);
    }
  }
  errno = savedErrno;
}
}  // extern "C"

// Wake() is not safe inside a signal handler; this thread turns the handler's byte into one.
void RelaySignals(int readFd) {
  char bytes[64];
  for (;;) {
    const ssize_t n = read(readFd, bytes, sizeof bytes);
    if (n > 0) {
      ChosenBackend().wake();
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

}  // namespace

void InstallCloseSignals() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    fcntl(fds[1], F_SETFL, O_NONBLOCK);  // a full pipe drops the byte; the flag is already set
    wakeWriteFd.store(fds[1]);
    std::thread(RelaySignals, fds[0]).detach();
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // Started with SIGHUP ignored (nohup), the program is meant to outlive its terminal: it stays ignored.
    struct sigaction hangUp {};
    if (sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN) sigaction(SIGHUP, &action, nullptr);
  });
}

bool TakeSignalCloseRequest() { return closeRequested.load() && closeRequested.exchange(false); }

}  // namespace core
