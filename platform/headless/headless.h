// Test hooks of the headless backend: a screen in memory, input injected by tests, the client area read back.
// Every call is thread-safe: a test may drive a message loop that runs on another thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace headless {

// The size GetSystemMetrics reports for the screen; 1024 x 768 unless set before the first window.
void SetScreenSize(int width, int height);

// Input for the first top-level window (the main window), in its client coordinates.
void MouseDown(int x, int y);
void MouseUp(int x, int y);
void MouseMove(int x, int y);
void Click(int x, int y);  // press and release at the same point
void KeyDown(WPARAM vk, unsigned mods = 0);
void KeyUp(WPARAM vk, unsigned mods = 0);
void PressKey(WPARAM vk, unsigned mods = 0);  // down and up
void TypeText(const std::string& utf8);
void Minimize();
void Restore();
void Close();  // the close box

// Blocks until every input queued so far has been handled by the window's thread (bounded by timeoutMs);
// false on time-out.
bool WaitInputHandled(int timeoutMs = 5000);

// The composed client area of the main window (controls included), 0x00BBGGRR.
std::uint32_t ClientPixel(int x, int y);
void ClientSnapshot(std::vector<std::uint32_t>* pixels, int* width, int* height);
std::string Title();
bool IsMinimized();
// How many times the client area was presented.
long PresentCount();

// Message boxes shown so far (text and caption); each is dismissed with OK at once unless held (below).
struct ShownBox { std::string text, caption; };
std::vector<ShownBox> MessageBoxes();
void ClearMessageBoxes();
// While held, a message box stays up (its MessageBoxA does not return) until the hold is lifted; for tests of
// what the layer does meanwhile. Off at start.
void HoldMessageBoxes(bool hold);

void SetClipboard(const std::string& text);
std::string Clipboard();

// Forget every window and queue so a test can start afresh (call only when no loop runs).
void Reset();

}  // namespace headless
