// The bridge's GLib main context (the default one, where the bridge and libatspi put their D-Bus
// connections and timers), served on the window's thread inside the backend's own wait.
#pragma once

#include <poll.h>

#include <cstddef>
#include <vector>

namespace atk_access {

// Makes the window's thread the context's owner; false when another thread owns it.
bool OwnMainContext();
void ReleaseMainContext();
// Prepare and query: the context's descriptors appended to fds, the timeout shortened to its next timer.
int PrepareContextWait(std::vector<pollfd>* fds, int timeoutMs);
// Check and dispatch, with what the wait found on those descriptors.
void FinishContextWait(const pollfd* fds, std::size_t count);

}  // namespace atk_access
