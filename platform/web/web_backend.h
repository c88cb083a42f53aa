// The browser backend: each top-level window of the layer is a window on the page (web_page.js), its client
// area a canvas. The program runs on a thread of its own (emscripten's proxy-to-pthread), so the window's
// thread blocks in waitForEvents as on the desktop while the page's thread stays free for the browser.
#pragma once

#include "platform/core/backend.h"

// For UseBackend.
const core::Backend& WebBackend();
