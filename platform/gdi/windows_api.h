// On Windows the system's own API stands in for the window layer: the toy's window, message, control,
// device-context and thread calls go straight to USER32, GDI32 and KERNEL32, with their own types.
#pragma once

// Only the window, GDI and kernel part of the system headers, and no min/max macros over std::min/std::max.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <windowsx.h>  // GET_X_LPARAM, GET_Y_LPARAM

#include <cstddef>
#include <cstdint>
