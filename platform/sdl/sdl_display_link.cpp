// Our own view of the connection to the display server: a probe socket and a thread that waits on it.
#include "platform/sdl/sdl_display_link.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/core/host.h"

namespace {

int probeFd = -1;
sdl_display_link::Server probed = sdl_display_link::Server::X11;
// Readable once SDL goes down; lives as long as the process, as the watching thread may still look at it.
const int stopFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
std::atomic<bool> closing{false};

bool ConnectUnix(const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const size_t offset = abstract ? 1 : 0;
  if (path.size() + offset >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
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
  const std::string number(colon + 1, colon + 1 + std::strcspn(colon + 1, "."));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return {};
  return "/tmp/.X11-unix/X" + number;
}

std::string WaylandSocketPath() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if (name == nullptr || *name == '\0') name = "wayland-0";
  if (name[0] == '/') return name;
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  if (dir == nullptr || *dir == '\0') return {};
  return std::string(dir) + "/" + name;
}

bool HungUp(short revents) { return (revents & (POLLHUP | POLLRDHUP | POLLERR)) != 0; }

void Watch(int fd) {
  pollfd fds[2] = {{fd, POLLRDHUP, 0}, {stopFd, POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (closing || fds[1].revents != 0) return;
    if (HungUp(fds[0].revents)) sdl_display_link::EndForLostDisplay();
  }
}

struct sigaction oldSegv, oldBus;

// Async-signal-safe: poll, write and _exit. Otherwise the old handling is put back and the faulting
// instruction runs again into it.
extern "C" void OnCrash(int sig) {
  if (sdl_display_link::ProbeHungUp()) sdl_display_link::EndForLostDisplay();
  sigaction(sig, sig == SIGSEGV ? &oldSegv : &oldBus, nullptr);
}

}  // namespace

namespace sdl_display_link {

CrashGuard::CrashGuard() {
  struct sigaction action {};
  action.sa_handler = OnCrash;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_NODEFER;
  sigaction(SIGSEGV, &action, &oldSegv);
  sigaction(SIGBUS, &action, &oldBus);
}

CrashGuard::~CrashGuard() {
  sigaction(SIGSEGV, &oldSegv, nullptr);
  sigaction(SIGBUS, &oldBus, nullptr);
}

void Probe(Server server) {
  if (probeFd >= 0) return;
  probed = server;
  if (server == Server::X11) {
    const std::string path = X11SocketPath();
    if (!path.empty() && !ConnectUnix(path, true)) ConnectUnix(path, false);
  } else if (std::getenv("WAYLAND_SOCKET") == nullptr) {  // a socket handed over has no name to probe
    const std::string path = WaylandSocketPath();
    if (!path.empty()) ConnectUnix(path, false);
  }
}

bool ProbeHungUp() {
  if (probeFd < 0) return false;
  pollfd fd{probeFd, POLLRDHUP, 0};
  return poll(&fd, 1, 0) > 0 && HungUp(fd.revents);
}

void Connected(Server server) {
  // SDL may have chosen another window system than the environment suggested (SDL_VIDEODRIVER).
  if (probeFd >= 0 && (server == Server::X11 || probed != server)) {
    close(probeFd);
    probeFd = -1;
  }
  if (server == Server::X11) return;
  Probe(server);
  if (probeFd >= 0) std::thread(Watch, probeFd).detach();
}

void Closing() {
  closing = true;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(stopFd, &one, sizeof one);
}

void EndForLostDisplay() { host::EndProcessNow("vexlora: lost the connection to the display", 1); }

}  // namespace sdl_display_link
