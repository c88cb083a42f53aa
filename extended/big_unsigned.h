// A fixed-capacity unsigned integer of 64-bit words, enough for the exact decimal conversion's operands.
#pragma once

#include <cstddef>
#include <cstdint>

// Little-endian words; Size words in use, the top one nonzero (Size 0 is zero). No heap: the capacity holds
// 2^72000, more than any operand of an extended conversion (the largest is about 10^21400).
struct TBigUnsigned {
  static constexpr std::size_t Capacity = 1130;
  std::uint64_t Words[Capacity];
  std::size_t Size = 0;
};

void BigSetSmall(TBigUnsigned& n, std::uint64_t v);
// n = n * m + add.
void BigMultiplyAdd(TBigUnsigned& n, std::uint64_t m, std::uint64_t add);
void BigMultiplyPow5(TBigUnsigned& n, std::int64_t power);
void BigShiftLeft(TBigUnsigned& n, std::size_t bits);
std::size_t BigBitLength(const TBigUnsigned& n);
int BigCompare(const TBigUnsigned& a, const TBigUnsigned& b);  // -1, 0 or 1
// The quotient floor(n / d), which must be below 2^128 (d != 0); n is left holding the remainder. d's top
// word must have its top bit set.
unsigned __int128 BigDivide(TBigUnsigned& n, const TBigUnsigned& d);
