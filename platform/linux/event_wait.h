// The window's thread waiting on file descriptors: the display connection, the wake, and the descriptors of
// whatever else waits with it (a key repeat's timer, an accessibility bus's main loop). Both desktop backends
// wait here, and only here.
#pragma once

#include <poll.h>

#include <cstddef>
#include <vector>

namespace event_wait {

// Something besides the display that the window's thread must wait on. Before each wait, `prepare` appends
// its descriptors to `fds` and may shorten `*timeoutMs` (-1: no limit); after it, `dispatch` gets the same
// descriptors back, with what poll reported in their revents. Both run on the window's thread.
struct Source {
  void (*prepare)(void* data, std::vector<pollfd>* fds, int* timeoutMs);
  void (*dispatch)(void* data, const pollfd* fds, std::size_t count);
  void* data;
};

// From the next wait on. Window's thread.
void AddSource(const Source& source);
// Removes every source with this data. Window's thread.
void RemoveSource(void* data);

// Makes a pending or the next Wait return. Any thread, any time (also before a backend opens and after it
// closes); coalesced, never blocks.
void Wake();
// Consumes a pending wake; true when there was one. Window's thread.
bool TakeWake();

// What ended a wait.
struct Woken {
  short connection = 0;  // revents of the connection (0: nothing, or no connection)
  bool wake = false;     // Wake was called (and consumed)
};

// Serves the sources whose descriptors are ready, without waiting: for a backend that skips its wait because
// there is work already, so that what waits with it (the accessibility bus) is not starved while the program is
// busy. Window's thread.
void ServeSources();

// Blocks until the connection (`connectionFd`, -1 for none) has `connectionEvents`, a wake comes, a source's
// descriptor is ready, or `timeoutMs` passes (-1: no limit). The sources' dispatch has run on return.
Woken Wait(int connectionFd, short connectionEvents, int timeoutMs);

}  // namespace event_wait
