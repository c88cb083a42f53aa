// A decimal number rounded once, to nearest with ties to even, to the 80-bit extended format.
#pragma once

#include <cstddef>
#include <cstdint>

#include "extended/soft_extended_core.h"

// The value (-1 if negative) * D * 10^exponent, D the decimal digits '0'..'9' digits[0..count) read as a
// whole number (leading zeros allowed, any length), rounded as the x87's own conversion rounds: beyond the
// largest finite value it is infinite, below half the least subnormal it is a zero of the sign.
soft_extended::TBits DecimalToExtended(bool negative, const char* digits, std::size_t count, std::int64_t exponent);
