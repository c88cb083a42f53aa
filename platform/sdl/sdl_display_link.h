// Our own view of the connection to the X server while SDL connects: whether one was there at all.
#pragma once

namespace sdl_display_link {

// Before SDL opens its connection: connects a plain socket of our own to the local socket of the display
// DISPLAY names (nothing for a display over the network). It tells a display nobody serves from one that went
// away while SDL was still connecting, which SDL 2.26 reports alike ("x11 not available").
void Probe();
// True when the probe connected and the server has hung up on it since.
bool ProbeHungUp();
// SDL is up: the probe is closed (an X server drops a connection that never finishes its greeting), and from
// now on Xlib reports the connection's loss itself, on any thread.
void Connected();

// Ends the program: the one line "vexlora: lost the connection to the display" and exit code 1, at once. Any thread.
[[noreturn]] void EndForLostDisplay();

}  // namespace sdl_display_link
