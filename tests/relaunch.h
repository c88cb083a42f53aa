// Whether a test program can start itself again, as GoogleTest starts the child of a death test. A program
// run by an emulator cannot where the system does not hand foreign programs to that emulator by itself
// (qemu-user without a binfmt_misc entry): its child's exec fails with "Exec format error".
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

extern char** environ;

// Tried once per process: the program itself, listing no tests, must start and end with exit code 0.
inline bool TestProgramCanRelaunchItself() {
  static const bool can = [] {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return false;
    self[length] = '\0';
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char listTests[] = "--gtest_list_tests";
    char noTest[] = "--gtest_filter=-*";
    char* argv[] = {self, listTests, noTest, nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self, &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }();
  return can;
}
