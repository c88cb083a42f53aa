// The seat's pointer and keyboard on our windows, as the layer's input.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <string>

struct WaylandWindow;

namespace wayland_input {

// Listens to the seat as soon as it is bound, before the events that say what it has arrive.
void Listen(wl_seat* seat);
// The connection is open: the key repeat's timer joins the window's wait.
void Open();
void Close();
// A window is going: input no longer names it.
void Forget(const WaylandWindow* w);
// The serial of the newest keyboard or pointer event, which some requests must name (setting the selection).
std::uint32_t LatestSerial();

}  // namespace wayland_input
