// Presenting on Wayland as the protocol intends: each frame copied into a wl_shm buffer, attached when the
// compositor asks for the next frame (wl_surface.frame), and buffers reused once it releases them.
#pragma once

#include "platform/core/surface.h"
#include "platform/wayland/wayland_state.h"

namespace wayland_frames {

// Copies the picture into a free buffer; it is attached at once when the compositor is ready for a frame,
// else at its next frame callback (a newer picture replaces it meanwhile).
void Present(WaylandWindow* w, const core::Surface& picture);
// The window's configure was answered: its waiting frame, if any, is attached; else the surface is committed,
// which applies the acknowledged configure and what the decorations drew for it.
void Configured(WaylandWindow* w);
// Lets go of the window's buffers and its frame callback, once its surface is destroyed.
void Forget(WaylandWindow* w);

// A window that has shown no new frame for a second keeps only the buffer the compositor holds: the spare one
// it drew the previous frame into (a whole frame's worth of memory) is given back, and made again when drawing
// resumes. Milliseconds until that is due for some window, -1 when none waits for it.
int UntilSpareRelease();
// Gives back the spare buffers that are due.
void ReleaseIdleSpares();

}  // namespace wayland_frames
