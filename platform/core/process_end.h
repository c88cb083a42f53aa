// Ending the whole process at once from any thread, for when it cannot shut down in order.
#pragma once

// Writes `line` and a newline to stderr, ends the child processes the program started (a message box's
// helper), and ends the process with `code` without running exit handlers or destructors, which might
// wait on other threads or on a display that is gone. Safe from any thread, also from a library's error
// callback; when two threads call it, the first one's line is the only one written. In a forked child
// of the program (a helper) it writes nothing and ends the child alone.
[[noreturn]] void EndProcessNow(const char* line, int code);

// Remembers the calling process as the program; a fork of it counts as a helper from then on.
void NoteProgramProcess();
