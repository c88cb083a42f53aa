// The Wayland connection under SDL's windows: waiting on it directly, and showing frames through shared memory.
#pragma once

#include <SDL.h>

#include <cstdint>

struct NativeWindow;

namespace sdl_wayland {

// After SDL is up on the wayland driver: hands SDL the stand-in for the Vulkan loader (see vulkan_stand_in.c).
// The flags our windows are then created with: SDL_WINDOW_VULKAN, which spares them SDL's EGL surface and the
// GPU driver it loads; 0 when the stand-in could not be loaded (SDL then loads EGL as before).
Uint32 LoadVulkanStandIn();
// Before SDL goes down.
void UnloadVulkanStandIn();

// Remembers the Wayland connection and the surface of a window of the wayland driver; false for any other
// driver or when the connection offers no shared memory.
bool Attach(NativeWindow* w);
// Releases a window's frame buffers; the window is being destroyed.
void Detach(NativeWindow* w);
// Forgets the connection (SDL is going down).
void Forget();

// The connection's file descriptor, -1 when none is attached.
int ConnectionFd();
// Before waiting on the descriptor: sends what is buffered and prepares to read. False when events are
// already queued for SDL: the caller hands them over instead of waiting.
bool PrepareRead();
// After the wait: reads what arrived (readable) or gives up the prepared read; ends the program when the
// compositor has gone.
void FinishRead(bool readable);
// True once the connection has failed (the compositor went away).
bool Lost();

// A frame of the window's size to draw into, as 32-bit pixels with red in bits 16..23; null when none
// can be had. ShowFrame hands it to the compositor.
std::uint8_t* FrameToFill(NativeWindow* w, int* width, int* height, int* pitch);
void ShowFrame(NativeWindow* w);
// Hands the compositor what was set on a shown window's surface since its last frame: SDL's answer to a
// configure and the decorations drawn for it (focus changes redraw the title bar). The compositor applies
// them only with a commit of the surface, and shows the title bar's previous picture, already freed, until then.
void CommitPending(NativeWindow* w);

}  // namespace sdl_wayland
