// Ending the whole process at once: one line, no helper left behind, no exit handlers.
#include "platform/core/process_end.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

std::atomic<pid_t> programPid{0};
std::atomic<bool> ending{false};

// Every child of every thread of this process: a helper that SDL forked for a message box, for instance.
void KillChildren() {
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return;
  while (const dirent* task = readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    char path[300];
    std::snprintf(path, sizeof path, "/proc/self/task/%s/children", task->d_name);
    if (FILE* list = std::fopen(path, "r")) {
      long child;
      while (std::fscanf(list, "%ld", &child) == 1) kill(static_cast<pid_t>(child), SIGKILL);
      std::fclose(list);
    }
  }
  closedir(tasks);
}

void WriteLine(const char* line) {
  const size_t length = std::strlen(line);
  char text[512];
  const size_t n = length < sizeof text - 1 ? length : sizeof text - 1;
  std::memcpy(text, line, n);
  text[n] = '\n';
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text, n + 1);
}

}  // namespace

void NoteProgramProcess() {
  pid_t none = 0;
  programPid.compare_exchange_strong(none, getpid());
}

void EndProcessNow(const char* line, int code) {
  const pid_t program = programPid.load();
  if (program != 0 && program != getpid()) _exit(code);  // a helper: the program reports
  if (ending.exchange(true)) {
    for (;;) pause();  // the first caller is ending the process
  }
  WriteLine(line);
  KillChildren();
  _exit(code);
}
