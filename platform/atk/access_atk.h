// ATK's headers for the module's files. The window layer's header goes first: it declares TRUE and FALSE as
// constants, which GLib's headers, included before it, would have made macros of.
#pragma once

#include "platform/win32.h"

#include <atk/atk.h>
