// The window's thread waiting for SDL's events and handing them to the core as input.
#pragma once

namespace sdl_events {

// The backend's waitForEvents (see platform/core/backend.h).
void WaitForEvents(int timeoutMs);

}  // namespace sdl_events
