// The speed text: a decimal number with a comma as separator, an optional sign, exponent and blanks.
#pragma once

#include "extended/real.h"

// Reads text as: blanks, an optional + or -, digits with an optional comma and more digits (at least one
// digit or the comma), an optional exponent (E or e, an optional sign, digits, none meaning 0), blanks.
// True with the correctly rounded value in *value; false when the text is not of that form or its value is
// too large for the extended type. A "." is not a separator here (the caller turns the first one into a comma).
// Independent of the user's locale and of the C library.
bool ParseSpeedText(const char* text, Real* value);
