// The headless backend, a screen in memory, and its test hooks: input injected by tests, the client area read
// back. Every hook is thread-safe: a test may drive a message loop that runs on another thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/win32.h"

// For UseBackend: tests choose it before their first window.
const core::Backend& HeadlessBackend();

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
void Activate();    // the desktop gives the main window the keyboard
void Deactivate();  // and takes it away

// Blocks until every input queued so far has been handled by the window's thread (bounded by timeoutMs);
// false on time-out.
bool WaitInputHandled(int timeoutMs = 5000);

// The composed client area of the main window (controls included), 0x00BBGGRR.
std::uint32_t ClientPixel(int x, int y);
void ClientSnapshot(std::vector<std::uint32_t>* pixels, int* width, int* height);
std::string Title();  // UTF-8, as a window system shows it
bool IsMinimized();
// How many times the client area was presented.
long PresentCount();

// Message boxes. Each is a window of its own beside the main window, owned by it, which it disables while up.
struct ShownBox {
  std::string text;     // as the program gave it (Latin-1)
  std::string caption;  // as the window system shows it (UTF-8)
  std::vector<std::string> buttons;  // their labels
};
// Every box shown since the start or the last clear, in order.
std::vector<ShownBox> MessageBoxes();
void ClearMessageBoxes();
// While on, every box that appears is answered at once, as a person pressing Return would; off at start.
void AnswerBoxesAtOnce(bool on);
// The box on the screen now (the last one opened that is still open).
bool BoxOpen();
bool BoxOwnedByMain();
std::string BoxTitle();
// Its outer position (as the main window's) and its client size; false when no box is open.
bool BoxPlacement(int* x, int* y, int* clientW, int* clientH);
void MainPosition(int* x, int* y);
// Its client area as presented, 0x00BBGGRR.
std::uint32_t BoxPixel(int x, int y);
// Input for the box on the screen, in its client coordinates; nothing happens when none is open.
void BoxClick(int x, int y);
void BoxKeyDown(WPARAM vk, unsigned mods = 0);
void BoxKeyUp(WPARAM vk, unsigned mods = 0);
void BoxPressKey(WPARAM vk, unsigned mods = 0);  // down and up
void BoxClose();                                 // its close box

void SetClipboard(const std::string& text);
std::string Clipboard();

// The notes for assistive technology the layer sent (platform/core/accessibility.h), in order.
std::vector<core::AccessNote> AccessNotes();
void ClearAccessNotes();
// Every note from now on is also handed to `sink` as it is sent, on the window's thread; null for none.
void SetAccessSink(void (*sink)(const core::AccessNote&));

// The next top-level window cannot be made: the backend has no native window for it.
void FailNextWindow();

// Forget every window and queue so a test can start afresh (call only when no loop runs).
void Reset();

}  // namespace headless
