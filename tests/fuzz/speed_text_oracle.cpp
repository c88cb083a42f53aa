// The second reading of the speed text: a regular expression for its shape, strtold for its value.
#include "tests/fuzz/speed_text_oracle.h"

#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <regex>

#include "app/speed_text.h"

static_assert(LDBL_MANT_DIG == 64, "the speed is an 80-bit extended real");

namespace {

// The parts of a text of the accepted shape, as the expression captured them.
struct TShape {
  bool negative = false;
  std::string mantissa;  // digits with at most one comma, at least one character
  bool hasExponent = false;
  char exponentSign = 0;  // '+', '-' or 0
  std::string exponentDigits;
};

// Only the space character is a blank; group 2 is the mantissa, groups 3..5 the exponent.
const std::regex& AcceptedShape() {
  static const std::regex shape("^ *([+-]?)([0-9]+,?[0-9]*|,[0-9]*)(?:([Ee])([+-]?)([0-9]*))? *$",
                                std::regex::ECMAScript);
  return shape;
}

std::optional<TShape> MatchShape(const char* text) {
  const std::string s(text);  // a C string: the text ends at its first NUL
  std::smatch m;
  if (!std::regex_match(s, m, AcceptedShape())) return std::nullopt;
  TShape shape;
  shape.negative = m[1].str() == "-";
  shape.mantissa = m[2].str();
  shape.hasExponent = m[3].matched;
  if (shape.hasExponent) {
    shape.exponentSign = m[4].length() ? m[4].str()[0] : 0;
    shape.exponentDigits = m[5].str();
  }
  return shape;
}

// strtold with this thread switched to the C locale for the call, so a point is the separator.
long double StrtoldInCLocale(const std::string& spelled, bool* overflow, bool* whole) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  const locale_t previous = uselocale(cLocale);
  errno = 0;
  char* end = nullptr;
  const long double value = std::strtold(spelled.c_str(), &end);
  const int error = errno;
  uselocale(previous);
  *overflow = error == ERANGE && std::fabs(value) == HUGE_VALL;
  *whole = end == spelled.c_str() + spelled.size();
  return value;
}

bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }  // sign, exponent, 64-bit significand

// The motion's real type, either one, as the x87 type that strtold reads into: the same ten bytes.
long double AsX87(Real x) { return RealFromBits<long double>(BitsOfReal(x)); }

std::string Quote(const char* text) {
  std::string out = "\"";
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p >= 0x20 && *p < 0x7f && *p != '"' && *p != '\\') {
      out += static_cast<char>(*p);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", *p);
      out += escaped;
    }
  }
  return out + "\" (" + std::to_string(std::strlen(text)) + " characters)";
}

std::string Show(long double value) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%.21Lg [%La]", value, value);
  return buffer;
}

TSpeedTextReading ReadShape(const std::optional<TShape>& shape) {
  if (!shape) return {};
  // "0" in front keeps the value and gives strtold a digit before a leading or lone point.
  std::string spelled = shape->negative ? "-0" : "0";
  for (char c : shape->mantissa) spelled += c == ',' ? '.' : c;
  if (shape->hasExponent) {
    spelled += 'e';
    if (shape->exponentSign) spelled += shape->exponentSign;
    spelled += shape->exponentDigits.empty() ? "0" : shape->exponentDigits;  // no digits: exponent 0
  }
  bool overflow = false;
  bool whole = false;
  const long double value = StrtoldInCLocale(spelled, &overflow, &whole);
  if (!whole) {  // cannot happen for a text of this shape; a loud failure rather than a silent verdict
    std::fprintf(stderr, "oracle: strtold stopped early in \"%s\"\n", spelled.c_str());
    std::abort();
  }
  if (overflow) return {};
  return {true, value};
}

std::optional<long double> ShortValueOfShape(const std::optional<TShape>& shape) {
  if (!shape) return std::nullopt;
  std::string digits;
  long long power = 0;  // the value is digits * 10^power
  bool afterComma = false;
  for (char c : shape->mantissa) {
    if (c == ',') {
      afterComma = true;
    } else {
      digits += c;
      if (afterComma) --power;
    }
  }
  long long exponent = 0;
  for (char c : shape->exponentDigits) exponent = std::min(exponent * 10 + (c - '0'), 1000000000LL);
  power += shape->exponentSign == '-' ? -exponent : exponent;
  digits.erase(0, digits.find_first_not_of('0'));
  if (digits.empty()) return shape->negative ? -0.0L : 0.0L;
  while (digits.back() == '0') {
    digits.pop_back();
    ++power;
  }
  // Below 10^19 every integer is exact in a 64-bit significand, and so is 10^k up to k = 27 (5^27 < 2^64):
  // one multiplication or division of exact operands rounds once, correctly.
  if (digits.size() > 19 || power > 27 || power < -27) return std::nullopt;
  const long double significand = static_cast<long double>(std::strtoull(digits.c_str(), nullptr, 10));
  long double scale = 1;
  for (long long k = 0; k < (power < 0 ? -power : power); ++k) scale *= 10;
  const long double magnitude = power < 0 ? significand / scale : significand * scale;
  return shape->negative ? -magnitude : magnitude;
}

}  // namespace

TSpeedTextReading OracleReadSpeedText(const char* text) { return ReadShape(MatchShape(text)); }

std::optional<long double> ShortDecimalValue(const char* text) { return ShortValueOfShape(MatchShape(text)); }

std::string CompareSpeedTextReadings(const char* text) {
  const long double untouched = std::numeric_limits<long double>::quiet_NaN();  // no text reads as NaN
  Real read = RealFromBits<Real>(BitsOfReal(untouched));
  const bool accepted = ParseSpeedText(text, &read);
  const long double parsed = AsX87(read);
  const std::optional<TShape> shape = MatchShape(text);  // matched once: the expression is the slow part
  const TSpeedTextReading oracle = ReadShape(shape);
  if (accepted != oracle.isNumber) {
    return "ParseSpeedText " + std::string(accepted ? "accepts " : "rejects ") + Quote(text) +
           (accepted ? " as " + Show(parsed) : "") + ", the oracle " +
           (oracle.isNumber ? "reads " + Show(oracle.value) : std::string("rejects it"));
  }
  if (!accepted) {
    if (!SameBits(parsed, untouched)) return "ParseSpeedText rejects " + Quote(text) + " but writes " + Show(parsed);
    return {};
  }
  if (!SameBits(parsed, oracle.value)) {
    return "ParseSpeedText reads " + Quote(text) + " as " + Show(parsed) + ", the oracle as " + Show(oracle.value);
  }
  if (const std::optional<long double> exact = ShortValueOfShape(shape); exact && !SameBits(*exact, oracle.value)) {
    return "strtold reads " + Quote(text) + " as " + Show(oracle.value) + ", exact arithmetic gives " + Show(*exact);
  }
  return {};
}

std::string WithFirstFullStopAsComma(const char* text) {
  std::string converted(text);
  if (const std::size_t dot = converted.find('.'); dot != std::string::npos) converted[dot] = ',';
  return converted;
}
