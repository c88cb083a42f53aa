// ATK's toolkit half, which a toolkit provides by overriding AtkUtil's class: the root the bridge registers,
// the toolkit's name, and the listeners the bridge adds for the signals it turns into AT-SPI events and for
// keys. ATK itself has no default for them: without these the bridge would send no events at all.
#pragma once

#include "platform/atk/access_atk.h"

namespace atk_access {

// Once, before the bridge starts.
void OverrideAtkUtil();
// Hands a key to the bridge's key listeners; true when one of them took it.
bool KeyTakenByListeners(AtkKeyEventStruct* event);

}  // namespace atk_access
