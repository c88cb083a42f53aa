// The C library calls for converting in a locale of the program's own, as far as the Windows C runtime has
// them: it has no locale_t, newlocale or strtold_l. Its strtold (mingw-w64's, correctly rounded to the 64-bit
// mantissa) reads numbers in the locale in force, so the C locale's full stop is spelled as that locale's
// decimal point before it reads. Added to the files that convert, in the Windows build only; the only locale
// asked for there is "C".
#pragma once

#include <locale.h>
#include <stdlib.h>
#include <string.h>

#include <string>

using locale_t = _locale_t;
#ifndef LC_ALL_MASK
#define LC_ALL_MASK LC_ALL
#endif

inline locale_t newlocale(int, const char* name, locale_t) { return _create_locale(LC_ALL, name); }

// Reads text as strtold does in the C locale, whatever locale is in force.
inline long double strtold_l(const char* text, char** end, locale_t) {
  const char* point = localeconv()->decimal_point;
  if (point == nullptr || strcmp(point, ".") == 0 || strlen(point) != 1) return strtold(text, end);
  std::string spelled(text);
  for (char& c : spelled) {
    if (c == '.') {
      c = point[0];
    } else if (c == point[0]) {
      c = '.';  // no separator in the C locale: reading stops here, as it would have
    }
  }
  char* spelledEnd = nullptr;
  const long double value = strtold(spelled.c_str(), &spelledEnd);
  if (end != nullptr) *end = const_cast<char*>(text) + (spelledEnd - spelled.c_str());
  return value;
}
