// The POSIX calls the speed-text tests make, as far as Windows has them. No scratch locale can be built there
// (there is no localedef), so mkdtemp reports failure and the test that needs such a locale skips.
#pragma once

#include <cstdlib>
#include <string>

inline char* mkdtemp(char*) { return nullptr; }

template <typename Text>
int setenv(const char* name, const Text* value, int) {
  std::string narrow;
  for (const Text* p = value; *p != 0; ++p) narrow += static_cast<char>(*p);
  return _putenv_s(name, narrow.c_str());
}
