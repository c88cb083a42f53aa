// The window's thread's one wait: poll() on the connection, an eventfd for the wake and the sources' descriptors.
#include "platform/linux/event_wait.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>

namespace event_wait {

namespace {

// Readable while a wake is pending; lives as long as the process, as Wake may come from any thread at any time.
const int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
std::atomic<bool> wakePending{false};

std::vector<Source>& Sources() {
  static std::vector<Source> sources;
  return sources;
}

// The wake's bytes are consumed before its flag is cleared, so a Wake that comes later always leaves new ones.
void ClearWake() {
  std::uint64_t count;
  while (read(wakeFd, &count, sizeof count) == static_cast<ssize_t>(sizeof count)) {
  }
  wakePending = false;
}

}  // namespace

void AddSource(const Source& source) { Sources().push_back(source); }

void RemoveSource(void* data) {
  std::erase_if(Sources(), [data](const Source& s) { return s.data == data; });
}

void Wake() {
  if (wakePending.exchange(true)) return;  // one pending wake is enough
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wakeFd, &one, sizeof one);
}

bool TakeWake() {
  if (!wakePending) return false;
  ClearWake();
  return true;
}

void ServeSources() {
  const std::vector<Source> sources = Sources();
  if (sources.empty()) return;
  std::vector<pollfd> fds;
  std::vector<std::size_t> first;
  int timeoutMs = 0;
  for (const Source& s : sources) {
    first.push_back(fds.size());
    s.prepare(s.data, &fds, &timeoutMs);
  }
  while (poll(fds.data(), fds.size(), 0) < 0 && errno == EINTR) {
  }
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const std::size_t end = i + 1 < sources.size() ? first[i + 1] : fds.size();
    sources[i].dispatch(sources[i].data, fds.data() + first[i], end - first[i]);
  }
}

Woken Wait(int connectionFd, short connectionEvents, int timeoutMs) {
  std::vector<pollfd> fds = {{wakeFd, POLLIN, 0}, {connectionFd, connectionEvents, 0}};
  // Where each source's descriptors begin; a source added by another's dispatch waits for the next round.
  const std::vector<Source> sources = Sources();
  std::vector<std::size_t> first;
  for (const Source& s : sources) {
    first.push_back(fds.size());
    s.prepare(s.data, &fds, &timeoutMs);
  }
  while (poll(fds.data(), fds.size(), timeoutMs) < 0 && errno == EINTR) {
  }
  Woken woken;
  woken.connection = connectionFd >= 0 ? fds[1].revents : 0;
  if (fds[0].revents != 0) {
    ClearWake();
    woken.wake = true;
  }
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const std::size_t end = i + 1 < sources.size() ? first[i + 1] : fds.size();
    sources[i].dispatch(sources[i].data, fds.data() + first[i], end - first[i]);
  }
  return woken;
}

}  // namespace event_wait
