// What only tests may ask of the accessibility module: the mirror and its ATK objects without any bus, so that
// the objects can be read and driven through ATK's own calls, as the bridge reads and drives them.
#pragma once

#include "platform/atk/access_atk.h"

#include "platform/atk/atk_access.h"

namespace atk_access::test {

// Keeps the mirror from the next note on, with no bridge; the notes go to Note() as from a backend.
void OpenWithoutBridge(const BackendHooks& hooks);
void CloseWithoutBridge();
// The application object; null when the module is off.
AtkObject* RootObject();
// A key handed to whatever key listeners ATK's callers added (atk_add_key_event_listener).
bool KeyTakenByTestListeners(const KeyReport& key);

}  // namespace atk_access::test
