// The AtkUtil override: "Toolkit:Type:signal[:detail]" listeners become GLib emission hooks on that signal.
#include "platform/atk/access_util.h"

#include <cstring>
#include <map>
#include <utility>

#include "platform/atk/access_objects.h"

namespace atk_access {

namespace {

struct Hook {
  guint signal = 0;
  gulong hook = 0;
};

struct KeyListener {
  AtkKeySnoopFunc listener = nullptr;
  gpointer data = nullptr;
};

struct Listeners {
  guint next = 0;
  std::map<guint, Hook> hooks;
  std::map<guint, KeyListener> keys;
};

Listeners& TheListeners() {
  static Listeners* listeners = new Listeners;  // never destroyed: the backend closes from an exit handler
  return *listeners;
}

gboolean AnnounceAgain(gpointer) {
  AnnounceActiveWindows();
  return G_SOURCE_REMOVE;
}

// 0 for an event type this toolkit has no signal for (among them the old "window:create" form, after which
// the bridge asks for AtkWindow's signals instead).
guint AddGlobalEventListener(GSignalEmissionHook listener, const gchar* eventType) {
  gchar** parts = g_strsplit(eventType, ":", 4);
  guint id = 0;
  if (g_strv_length(parts) >= 3) {
    const GType type = g_type_from_name(parts[1]);
    const guint signal = type != 0 ? g_signal_lookup(parts[2], type) : 0;
    if (signal != 0) {
      const GQuark detail = parts[3] != nullptr ? g_quark_from_string(parts[3]) : 0;
      const gulong hook = g_signal_add_emission_hook(signal, detail, listener, g_strdup(eventType), g_free);
      Listeners& l = TheListeners();
      id = ++l.next;
      l.hooks[id] = {signal, hook};
      // The bridge listens once a screen reader has asked for events, which may be after the desktop made a
      // window active: that window and its focus are told again, after the bridge has added all its listeners.
      if (type == ATK_TYPE_WINDOW && std::strcmp(parts[2], "activate") == 0) g_idle_add(AnnounceAgain, nullptr);
    }
  }
  g_strfreev(parts);
  return id;
}

void RemoveGlobalEventListener(guint id) {
  Listeners& l = TheListeners();
  const auto it = l.hooks.find(id);
  if (it == l.hooks.end()) return;
  g_signal_remove_emission_hook(it->second.signal, it->second.hook);
  l.hooks.erase(it);
}

guint AddKeyEventListener(AtkKeySnoopFunc listener, gpointer data) {
  Listeners& l = TheListeners();
  const guint id = ++l.next;
  l.keys[id] = {listener, data};
  return id;
}

void RemoveKeyEventListener(guint id) { TheListeners().keys.erase(id); }

AtkObject* GetRoot() { return Root()->object; }

const gchar* ToolkitName() { return "Vexlora"; }

const gchar* ToolkitVersion() { return VEXLORA_VERSION; }

}  // namespace

void OverrideAtkUtil() {
  static bool done = false;
  if (done) return;
  done = true;
  // The types the bridge names in its event types must be known by name before it asks.
  g_type_ensure(ApplicationType());
  g_type_ensure(WindowType());
  g_type_ensure(ButtonType());
  g_type_ensure(EntryType());
  g_type_ensure(ImageType());
  auto* klass = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));  // kept for the process's life
  klass->add_global_event_listener = AddGlobalEventListener;
  klass->remove_global_event_listener = RemoveGlobalEventListener;
  klass->add_key_event_listener = AddKeyEventListener;
  klass->remove_key_event_listener = RemoveKeyEventListener;
  klass->get_root = GetRoot;
  klass->get_toolkit_name = ToolkitName;
  klass->get_toolkit_version = ToolkitVersion;
}

bool KeyTakenByListeners(AtkKeyEventStruct* event) {
  // A listener may remove itself (or another) while it runs: the ones there now are each asked once.
  std::map<guint, KeyListener> now = TheListeners().keys;
  bool taken = false;
  for (const auto& [id, l] : now) {
    if (TheListeners().keys.count(id) == 0) continue;
    if (l.listener(event, l.data)) taken = true;
  }
  return taken;
}

}  // namespace atk_access
