// Our own view of the connection to the display server: whether one was there, and noticing when it goes.
#pragma once

namespace sdl_display_link {

enum class Server { X11, Wayland };

// Before SDL opens its connection: connects a plain socket of our own to the local socket of the display
// the environment names (nothing for a display over the network). It tells a display nobody serves from
// one that went away while SDL was still connecting.
void Probe(Server server);
// True when the probe connected and the server has hung up on it since.
bool ProbeHungUp();
// SDL is up. On Wayland a thread of our own keeps waiting on the probe, so that a compositor that ends is
// noticed in every phase, also while SDL or a message box blocks the window's thread; the X connection's
// loss is reported by Xlib on any thread. On X11 the probe is closed: an X server drops a connection that
// never finishes its greeting.
void Connected(Server server);
// SDL is going down: the watch ends quietly.
void Closing();

// For as long as it lives, a crash (SIGSEGV, SIGBUS) while the probe shows the server gone is reported as
// the lost display: SDL 2.26 dereferences what it never got when the compositor ends during its start-up.
// Any other crash stays what it is. On the thread that makes the SDL calls.
class CrashGuard {
 public:
  CrashGuard();
  ~CrashGuard();
  CrashGuard(const CrashGuard&) = delete;
  CrashGuard& operator=(const CrashGuard&) = delete;
};

// Ends the program: the one line "vexlora: lost the connection to the display" and exit code 1, at once. Any thread.
[[noreturn]] void EndForLostDisplay();

}  // namespace sdl_display_link
