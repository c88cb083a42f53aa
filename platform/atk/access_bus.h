// Whether an accessibility bus can be there to join.
#pragma once

namespace atk_access {

// True when the environment names a way to the accessibility bus: the bus's own address, the session bus's
// address, or the session bus's usual socket in XDG_RUNTIME_DIR. False otherwise, and when NO_AT_BRIDGE=1
// turns assistive technology off: libdbus would then try to autolaunch a session bus of its own (dbus-launch
// on X11), which a program must never do for this.
bool AccessibilityBusMayBeThere();

}  // namespace atk_access
