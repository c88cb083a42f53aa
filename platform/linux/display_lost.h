// The end of a program whose display server went away, the same on X11 and on Wayland.
#pragma once

namespace display_lost {

// Ends the program at once with the one line "vexlora: lost the connection to the display" and exit code 1.
// Any thread, also a library's error callback.
[[noreturn]] void End();

}  // namespace display_lost
