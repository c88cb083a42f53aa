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

// How many times DrawField and PaintFrame have run; for tests and measurements only.
extern std::atomic<long> FieldDraws;
extern std::atomic<long> FramePaints;

// WM_SIZE: pauses a run, sizes FrameBitmap to the client area right of the panel, paints its sky-blue
// background with the four red lines, shows it, posts a repaint and resumes the run. Window's thread.
void RebuildFrame();

// Composes the black field with the five tiles into FrameBitmap and copies the field to the window.
// Either thread; the caller holds StateLock.
void DrawField();

// WM_PAINT: the field, then the whole frame to the window. Window's thread.
void PaintFrame(HWND hWnd);
