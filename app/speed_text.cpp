// Checking the speed text against its grammar and converting it exactly, in the C locale.
#include "app/speed_text.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <string>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The program's own "C" locale, made once; strtold_l with it ignores whatever locale the user runs in.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

bool ParseSpeedText(const char* text, long double* value) {
  const char* p = text;
  std::string number;  // the same number spelled for strtold: [-]digits[.digits][e[sign]digits]
  while (*p == ' ') ++p;
  if (*p == '+' || *p == '-') {
    if (*p == '-') number += '-';
    ++p;
  }
  bool mantissaSeen = false;  // a digit or the comma
  std::string digits;
  while (IsDigit(*p)) digits += *p++;
  mantissaSeen = !digits.empty();
  std::string fraction;
  if (*p == ',') {
    mantissaSeen = true;
    ++p;
    while (IsDigit(*p)) fraction += *p++;
  }
  if (!mantissaSeen) return false;
  number += digits.empty() ? "0" : digits;
  if (!fraction.empty()) number += "." + fraction;
  if (*p == 'E' || *p == 'e') {
    ++p;
    std::string exponent;
    if (*p == '+' || *p == '-') exponent += *p++;
    std::string exponentDigits;
    while (IsDigit(*p)) exponentDigits += *p++;
    if (!exponentDigits.empty()) number += "e" + exponent + exponentDigits;  // no digits: exponent 0
  }
  while (*p == ' ') ++p;
  if (*p != '\0') return false;

  const long double converted = strtold_l(number.c_str(), nullptr, CLocale());
  if (std::isinf(converted)) return false;  // the text cannot spell infinity: its value overflowed
  *value = converted;
  return true;
}
