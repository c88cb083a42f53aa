// Our own view of the connection to the X server while SDL connects: a probe socket.
#include "platform/sdl/sdl_display_link.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/linux/display_lost.h"

namespace {

// Opens a bare stream socket to the X server's local address and later asks poll whether the peer
// has closed it. The only state is probeFd, -1 while no probe is open: Probe fills it, ProbeHungUp
// polls it, Connected closes and resets it. Without a probe, ProbeHungUp answers false.
int probeFd = -1;

bool ConnectUnix(const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const size_t offset = abstract ? 1 : 0;
  if (path.size() + offset >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // An abstract name is delimited by this length, not by a zero, so only the used bytes count: for
  // /tmp/.X11-unix/X0 that is 2 + 1 + 17 = 20.
  const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    close(fd);
    return false;
  }
  probeFd = fd;
  return true;
}

// ":0", ":0.0" and "unix:0" name the local X server's socket; a host name means the network.
std::string X11SocketPath() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr) return {};
  const char* colon = std::strrchr(display, ':');
  if (colon == nullptr) return {};
  const std::string host(display, colon);
  if (!host.empty() && host != "unix") return {};
  // The screen is dropped: ":0.1" gives "0".
  const std::string number(colon + 1, colon + 1 + std::strcspn(colon + 1, "."));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return {};
  return "/tmp/.X11-unix/X" + number;
}

}  // namespace

namespace sdl_display_link {

void Probe() {
  if (probeFd >= 0) return;
  const std::string path = X11SocketPath();
  if (!path.empty() && !ConnectUnix(path, true)) ConnectUnix(path, false);
}

bool ProbeHungUp() {
  if (probeFd < 0) return false;
  pollfd fd{probeFd, POLLRDHUP, 0};
  // Timeout 0 makes this a snapshot that does not wait; POLLRDHUP has to be requested, while poll
  // reports POLLHUP and POLLERR unasked.
  return poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLRDHUP | POLLERR)) != 0;
}

void Connected() {
  if (probeFd < 0) return;
  close(probeFd);
  probeFd = -1;
}

void EndForLostDisplay() { display_lost::End(); }

}  // namespace sdl_display_link
