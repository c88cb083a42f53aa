// The C library calls for converting in a locale of the program's own, as the Windows C runtime offers them:
// it has no locale_t, newlocale or strtold_l. Its strtold (mingw-w64's, correctly rounded to the 64-bit
// mantissa) reads in the C locale, which a program has until it calls setlocale; Vexlora never does, so the
// locale argument needs no work here. Added to the files that convert, in the Windows build only.
#pragma once

#include <locale.h>
#include <stdlib.h>

using locale_t = _locale_t;
#ifndef LC_ALL_MASK
#define LC_ALL_MASK LC_ALL
#endif

inline locale_t newlocale(int, const char* name, locale_t) { return _create_locale(LC_ALL, name); }

inline long double strtold_l(const char* text, char** end, locale_t) { return strtold(text, end); }
