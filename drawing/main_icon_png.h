// The program's icon as a PNG file, for the build tools that ship it beside the program (desktop, page).
#pragma once

#include <filesystem>

// Writes MainIconPixels(size) to `file` as an RGB PNG; false, with the reason on stderr, when it cannot.
bool WriteMainIconPng(const std::filesystem::path& file, int size);
