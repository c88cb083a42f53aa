// The look for an accessibility bus, from the environment alone: nothing is connected to or started here.
#include "platform/atk/access_bus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace atk_access {

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

bool SessionSocketThere() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  struct stat st{};
  return stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

bool AccessibilityBusMayBeThere() {
  const char* off = std::getenv("NO_AT_BRIDGE");
  if (off != nullptr && std::strcmp(off, "1") == 0) return false;
  if (Set("AT_SPI_BUS_ADDRESS")) return true;
  // An address that asks for autolaunching names no bus that is there.
  const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (session != nullptr && *session != '\0') return std::strncmp(session, "autolaunch:", 11) != 0;
  return SessionSocketThere();
}

}  // namespace atk_access
