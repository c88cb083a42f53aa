// Checking the speed text against its grammar and converting it exactly, independent of the C library.
#include "app/speed_text.h"

#include <cstdint>
#include <string>

#include "extended/decimal_to_extended.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ParseSpeedText(const char* text, Real* value) {
  const char* p = text;
  while (*p == ' ') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  std::string digits;  // the integer part and the fraction, without the comma
  while (IsDigit(*p)) digits += *p++;
  bool mantissaSeen = !digits.empty();  // a digit or the comma
  std::int64_t fractionDigits = 0;
  if (*p == ',') {
    mantissaSeen = true;
    ++p;
    for (; IsDigit(*p); ++fractionDigits) digits += *p++;
  }
  if (!mantissaSeen) return false;
  std::int64_t exponent = 0;  // no digits: exponent 0
  if (*p == 'E' || *p == 'e') {
    ++p;
    bool exponentNegative = false;
    if (*p == '+' || *p == '-') exponentNegative = *p++ == '-';
    // Beyond a billion every value has overflowed or become zero: larger exponents stop growing there.
    for (; IsDigit(*p); ++p) exponent = exponent >= 1'000'000'000 ? exponent : exponent * 10 + (*p - '0');
    if (exponentNegative) exponent = -exponent;
  }
  while (*p == ' ') ++p;
  if (*p != '\0') return false;

  const soft_extended::TBits bits = DecimalToExtended(negative, digits.data(), digits.size(), exponent - fractionDigits);
  if (soft_extended::IsInfinity(bits)) return false;  // the text cannot spell infinity: its value overflowed
  *value = RealFromBits<Real>(bits);
  return true;
}
