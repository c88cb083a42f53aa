// What a test's backend may ask of the window layer beyond host.h: the headless backend's screen and its
// resets between tests. The program and its real backends never include this.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

namespace test_host {

// The text a message box shows and the labels of its buttons, as the program gave them (the layer's
// Latin-1); false for a window that is no message box. Window's thread only.
bool DescribeMessageBox(HWND window, std::string* text, std::vector<std::string>* buttons);
// Blocks until the loop of a window's thread has passed a quiet point after everything queued so far;
// false after timeoutMs.
bool WaitLoopQuiet(int timeoutMs);
// Forgets every window, queue and class the program made (with no loop running).
void ResetWindowLayer();
// How many window records the layer holds: one per window that exists, and one per destroyed window that
// something still holds (a procedure of it still running, a device context on its picture).
long WindowRecords();

}  // namespace test_host
