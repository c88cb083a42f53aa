// The connection to the Wayland compositor: opening it with the globals the backend needs, reading and sending
// on it, and noticing when it is gone.
#pragma once

#include <string>

namespace wayland_connection {

// Connects to the compositor WAYLAND_DISPLAY names and binds its globals; false with a one-line reason
// (whatever libwayland says of it folded into that line) when there is none to be had. A compositor that
// goes away meanwhile ends the program as a lost display.
bool Open(std::string* error);
// Lets go of the globals and the connection, and forgets the backend's state (every window is gone).
void Close();

// Reads what has arrived and runs its handlers, without blocking.
void Dispatch();
// Sends what is buffered; false when the socket is full and the rest waits until it can be written.
bool Flush();
// The connection's file descriptor.
int Fd();
// Ends the program when the connection has failed (the compositor went away, or refused a request).
void EndIfLost();

}  // namespace wayland_connection
