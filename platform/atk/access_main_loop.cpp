// GLib's own steps for a loop that waits elsewhere: prepare, query, the caller's poll(), check, dispatch.
#include "platform/atk/access_main_loop.h"

#include <glib.h>

#include <algorithm>

namespace atk_access {

namespace {

// `prepared` is true between PrepareContextWait and the matching FinishContextWait; `priority` and
// `fds` carry the values that the check needs from one to the other.
struct Wait {
  bool owned = false;
  bool prepared = false;
  gint priority = 0;
  std::vector<GPollFD> fds;
};

Wait& TheWait() {
  static Wait* wait = new Wait;  // never destroyed: the backend closes from an exit handler
  return *wait;
}

GMainContext* Context() { return g_main_context_default(); }

// A negative timeout means no limit, as for poll(): -1 and 50 give 50, not -1.
int Earliest(int a, int b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

}  // namespace

// Repeated calls acquire the context only once, so a single release is enough.
bool OwnMainContext() {
  Wait& w = TheWait();
  if (!w.owned) w.owned = g_main_context_acquire(Context()) != FALSE;
  return w.owned;
}

void ReleaseMainContext() {
  Wait& w = TheWait();
  if (!w.owned) return;
  g_main_context_release(Context());
  w.owned = false;
  w.prepared = false;
}

int PrepareContextWait(std::vector<pollfd>* fds, int timeoutMs) {
  Wait& w = TheWait();
  if (!w.owned || w.prepared) return timeoutMs;
  const bool ready = g_main_context_prepare(Context(), &w.priority) != FALSE;
  gint contextTimeout = -1;
  // The query returns how many descriptors it needs. With 4 slots and 6 needed, the array grows to
  // 6 and the query is repeated; otherwise it shrinks to the number in use.
  w.fds.resize(std::max<std::size_t>(w.fds.size(), 4));
  for (;;) {
    const gint needed = g_main_context_query(Context(), w.priority, &contextTimeout, w.fds.data(),
                                             static_cast<gint>(w.fds.size()));
    if (needed <= static_cast<gint>(w.fds.size())) {
      w.fds.resize(static_cast<std::size_t>(needed));
      break;
    }
    w.fds.resize(static_cast<std::size_t>(needed));
  }
  for (const GPollFD& f : w.fds) fds->push_back({f.fd, static_cast<short>(f.events), 0});
  w.prepared = true;
  return ready ? 0 : Earliest(timeoutMs, contextTimeout);
}

void FinishContextWait(const pollfd* fds, std::size_t count) {
  Wait& w = TheWait();
  if (!w.prepared) return;
  // Cleared before the dispatch, so that a callback which itself waits can prepare the context
  // anew.
  w.prepared = false;
  // `fds` must point at the first descriptor this module appended, in the same order; those beyond
  // `count` are taken as having no events.
  for (std::size_t i = 0; i < w.fds.size(); ++i) {
    w.fds[i].revents = i < count ? static_cast<gushort>(fds[i].revents) : 0;
  }
  if (g_main_context_check(Context(), w.priority, w.fds.data(), static_cast<gint>(w.fds.size()))) {
    g_main_context_dispatch(Context());
  }
}

}  // namespace atk_access
