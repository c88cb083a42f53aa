// The off-screen frame image behind the right-hand part of the window: rebuilding, field drawing, painting.
#pragma once

#include <atomic>

#include "platform/vcl.h"
#include "platform/win32.h"

// Frame pixel (x, y) is shown at client pixel (x + PanelWidth, y). Created empty at start-up, sized by
// RebuildFrame, released by the worker as it ends.
extern TBitmap* FrameBitmap;
// The client rectangle as the last RebuildFrame read it.
extern RECT ClientRect;

// Start-up: a new frame image without pixels, 24 bits per pixel.
void CreateFrameBitmap();
// Deletes the frame image: the worker as it ends (with StateLock held), or start-up when it gives up.
void ReleaseFrameBitmap();

// How many times DrawField and PaintFrame have run; for tests and measurements only.
extern std::atomic<long> FieldDraws;
extern std::atomic<long> FramePaints;

// Each picture goes to `window`, the main window, whose client area shows the frame right of the panel.

// WM_SIZE, with the run paused: sizes FrameBitmap to the client area right of the panel, paints its
// sky-blue background with the four red lines, shows it and posts a repaint. Window's thread. A window of 0
// (a WM_SIZE while the main window is being created) can be neither measured nor shown.
void RebuildFrame(HWND window);

// Composes the black field with the five tiles into FrameBitmap and copies the field to the window.
// Either thread; the caller holds StateLock.
void DrawField(HWND window);

// WM_PAINT: the field, then the whole frame to the window. Window's thread.
void PaintFrame(HWND window);
