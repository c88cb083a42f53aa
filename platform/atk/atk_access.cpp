// The module's life: off without a bus; the mirror from the first note on; the bridge brought up at the first
// wait and served in the backend's waits from then on; taken down when the backend closes.
#include "platform/atk/atk_access.h"

#include "platform/atk/access_atk.h"

#include <atk-bridge.h>
#include <atspi/atspi.h>

#include <thread>

#include "platform/atk/access_bus.h"
#include "platform/atk/access_keys.h"
#include "platform/atk/access_main_loop.h"
#include "platform/atk/access_objects.h"
#include "platform/atk/access_util.h"
#include "platform/atk/atk_access_test.h"
#include "platform/linux/event_wait.h"

namespace atk_access {

namespace {

enum class Phase {
  Off,       // no bus, or it refused: nothing is done
  Mirror,    // the mirror is kept; the bridge comes up at the next wait
  Bridged,   // the bridge is up and served
  Detached,  // tests: the mirror without any bridge
};

struct Module {
  Phase phase = Phase::Off;
  BackendHooks hooks;
  std::thread::id thread;  // the window's thread, where the notes come and the bridge is served
};

Module& TheModule() {
  static Module* module = new Module;  // never destroyed: the backend closes from an exit handler
  return *module;
}

bool OnModuleThread() { return std::this_thread::get_id() == TheModule().thread; }

// The bridge's complaints about a bus that is not there: the program then starts as it would without one.
void Quiet(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

int sourceTag;

void TakeDown() {
  event_wait::RemoveSource(&sourceTag);
  ClearTree();
  ReleaseMainContext();
  TheModule().phase = Phase::Off;
}

// The bridge connects to the accessibility bus, registers the root and asks the registry which events its
// clients want; what comes back is served by the waits from here on.
void StartBridge() {
  Module& m = TheModule();
  m.phase = Phase::Off;  // whatever happens, this is tried once
  if (!OwnMainContext()) return TakeDown();
  const GLogFunc before = g_log_set_default_handler(Quiet, nullptr);
  // The bridge of at-spi2-core 2.46 loses two strings when it cannot reach the bus (fixed in 2.55.0, commit
  // c31241af, "Fix leaks in atk_bridge_adaptor_init when D-Bus connection fails"): libatspi's own look-up
  // comes first, and the bridge then takes the connection it keeps.
  const bool reached = atspi_get_a11y_bus() != nullptr;
  const int started = reached ? atk_bridge_adaptor_init(nullptr, nullptr) : -1;
  g_log_set_default_handler(before, nullptr);
  if (started != 0) return TakeDown();
  m.phase = Phase::Bridged;
}

void EnsureBridge() {
  if (TheModule().phase == Phase::Mirror && OnModuleThread()) StartBridge();
}

// The bridge in the backends' wait: its context's descriptors and its next timer before, its dispatch after.
void PrepareWait(void*, std::vector<pollfd>* fds, int* timeoutMs) {
  EnsureBridge();
  if (TheModule().phase == Phase::Bridged) *timeoutMs = PrepareContextWait(fds, *timeoutMs);
}

void DispatchWait(void*, const pollfd* fds, std::size_t count) {
  if (TheModule().phase == Phase::Bridged) FinishContextWait(fds, count);
}

void BeginMirror(const BackendHooks& hooks, Phase phase) {
  Module& m = TheModule();
  m.hooks = hooks;
  m.thread = std::this_thread::get_id();
  OverrideAtkUtil();
  Root();
  m.phase = phase;
}

}  // namespace

void Open(const BackendHooks& hooks) {
  if (TheModule().phase != Phase::Off || !AccessibilityBusMayBeThere()) return;
  BeginMirror(hooks, Phase::Mirror);
  event_wait::AddSource({PrepareWait, DispatchWait, &sourceTag});
}

void Close() {
  Module& m = TheModule();
  if (m.phase == Phase::Off || !OnModuleThread()) return;
  if (m.phase == Phase::Bridged) atk_bridge_adaptor_cleanup();
  TakeDown();
}

// The notes come on the window's thread; a window of another thread is not mirrored.
void Note(const core::AccessNote& note) {
  if (TheModule().phase == Phase::Off || !OnModuleThread()) return;
  ApplyNote(note);
}

bool KeyConsumed(const KeyReport& key) {
  if (TheModule().phase != Phase::Bridged || !OnModuleThread()) return false;
  return KeyTaken(key);
}

bool ClientOriginOf(HWND top, int* x, int* y) {
  const BackendHooks& hooks = TheModule().hooks;
  return hooks.clientOrigin != nullptr && hooks.clientOrigin(top, x, y);
}

namespace test {

void OpenWithoutBridge(const BackendHooks& hooks) {
  if (TheModule().phase != Phase::Off) TakeDown();
  BeginMirror(hooks, Phase::Detached);
}

void CloseWithoutBridge() {
  if (TheModule().phase == Phase::Detached) TakeDown();
}

AtkObject* RootObject() { return TheModule().phase == Phase::Off ? nullptr : Root()->object; }

bool KeyTakenByTestListeners(const KeyReport& key) { return KeyTaken(key); }

}  // namespace test

}  // namespace atk_access
