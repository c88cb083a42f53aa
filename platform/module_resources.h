// The program's own resources, which a resource compiler would link into its module: the program adds them
// before main() runs, and LoadIconA finds them by name.
#pragma once

#include <cstdint>
#include <vector>

// Draws an icon as size x size pixels (0x00BBGGRR), row after row.
using IconPainter = std::vector<std::uint32_t> (*)(int size);

// Adds an icon resource to the program's module; false when the name is taken (the first one stays).
bool AddIconResource(const char* name, IconPainter paint);
