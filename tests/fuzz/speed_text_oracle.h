// A second reading of the speed text, made another way, that ParseSpeedText is checked against.
#pragma once

#include <optional>
#include <string>

// What the second reading makes of a text: a number and its value, or not a number.
struct TSpeedTextReading {
  bool isNumber = false;
  long double value = 0;  // meaningful only when isNumber
};

// Reads text up to its first NUL: a regular expression decides whether it has the accepted shape
// (blanks, sign, digits with at most one comma and at least a digit or the comma, an exponent whose digits
// may be missing, blanks); strtold in the C locale then converts it, spelled with a point and a full
// exponent. A value that overflows to infinity is not a number.
TSpeedTextReading OracleReadSpeedText(const char* text);

// The exact value of a number text whose significant digits fit 19 decimal digits and whose power of ten
// lies within 10^-27..10^27, computed with one correctly rounded long double operation on exact operands;
// empty for other texts and for texts that are not numbers. Checks strtold by a route that does not use it.
std::optional<long double> ShortDecimalValue(const char* text);

// Runs ParseSpeedText and the readings above on text: empty when all agree on the decision and, for a
// number, on every bit of the value; otherwise a description of the disagreement.
std::string CompareSpeedTextReadings(const char* text);

// The text as the speed box's reader hands it on: its first "." turned into a comma.
std::string WithFirstFullStopAsComma(const char* text);
