// Ending the whole process at once: one line, no exit handlers.
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/core/host.h"

using namespace core;

namespace {

std::atomic<bool> ending{false};

void WriteLine(const char* line) {
  const size_t length = std::strlen(line);
  char text[512];
  const size_t n = length < sizeof text - 1 ? length : sizeof text - 1;
  std::memcpy(text, line, n);
  text[n] = '\n';
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text, n + 1);
}

}  // namespace

void host::EndProcessNow(const char* line, int code) {
  if (ending.exchange(true)) {
    for (;;) pause();  // the first caller is ending the process
  }
  WriteLine(line);
  _exit(code);
}
