// Schoolbook arithmetic on TBigUnsigned: only what the decimal conversion needs.
#include "extended/big_unsigned.h"

#include <bit>

namespace {

using BigWide = unsigned __int128;

// Restores the rule that the top word in use is nonzero; BigCompare and BigBitLength read sizes
// and top words on that trust.
void TrimBig(TBigUnsigned& n) {
  while (n.Size > 0 && n.Words[n.Size - 1] == 0) --n.Size;
}

}  // namespace

void BigSetSmall(TBigUnsigned& n, std::uint64_t v) {
  n.Words[0] = v;
  n.Size = v != 0 ? 1 : 0;
}

void BigMultiplyAdd(TBigUnsigned& n, std::uint64_t m, std::uint64_t add) {
  std::uint64_t carry = add;
  for (std::size_t i = 0; i < n.Size; ++i) {
    // The product cannot overflow: (2^64 - 1)^2 + (2^64 - 1) is still below 2^128.
    const BigWide p = BigWide{n.Words[i]} * m + carry;
    n.Words[i] = static_cast<std::uint64_t>(p);
    carry = static_cast<std::uint64_t>(p >> 64);
  }
  // A zero n has no words to loop over, so a nonzero add becomes its first word here.
  if (carry != 0) n.Words[n.Size++] = carry;
  TrimBig(n);
}

// Power 60 multiplies twice by 5^27, then once by 5^6 = 15625; a power of zero or less leaves n as
// it is.
void BigMultiplyPow5(TBigUnsigned& n, std::int64_t power) {
  constexpr std::uint64_t Pow27 = 7'450'580'596'923'828'125ULL;  // 5^27, the largest power of 5 in 63 bits
  for (; power >= 27; power -= 27) BigMultiplyAdd(n, Pow27, 0);
  std::uint64_t rest = 1;
  for (; power > 0; --power) rest *= 5;
  BigMultiplyAdd(n, rest, 0);
}

void BigShiftLeft(TBigUnsigned& n, std::size_t bits) {
  if (n.Size == 0) return;
  const std::size_t words = bits / 64, shift = bits % 64;
  // The extra word catches the bits pushed out of the old top word.
  n.Words[n.Size] = 0;
  std::size_t size = n.Size + 1;
  // A shift of 0 must skip this, since shifting a 64-bit word right by 64 is undefined.
  if (shift != 0) {
    for (std::size_t i = size - 1; i > 0; --i) n.Words[i] = (n.Words[i] << shift) | (n.Words[i - 1] >> (64 - shift));
    n.Words[0] <<= shift;
  }
  if (words != 0) {
    // From the top down, because source and target overlap and a word must be read before it is
    // overwritten.
    for (std::size_t i = size; i-- > 0;) n.Words[i + words] = n.Words[i];
    for (std::size_t i = 0; i < words; ++i) n.Words[i] = 0;
  }
  n.Size = size + words;
  TrimBig(n);
}

std::size_t BigBitLength(const TBigUnsigned& n) {
  // Two words with a top word of 1 give 128 - 63 = 65 bits.
  return n.Size == 0 ? 0 : 64 * n.Size - static_cast<std::size_t>(std::countl_zero(n.Words[n.Size - 1]));
}

// Long division with 64-bit digits (Knuth's algorithm D): each quotient digit is estimated from the top two
// words of the remainder and the top word of d, corrected at most twice, then multiplied out and subtracted.
BigWide BigDivide(TBigUnsigned& n, const TBigUnsigned& d) {
  const std::size_t dn = d.Size;
  // Here n already is the remainder, and past this point m cannot wrap below zero.
  if (BigCompare(n, d) < 0) return 0;
  const std::size_t m = n.Size - dn;
  n.Words[n.Size] = 0;  // the dividend gets one more (zero) word on top
  constexpr BigWide Base = BigWide{1} << 64;
  const std::uint64_t top = d.Words[dn - 1];
  BigWide quotient = 0;
  for (std::size_t j = m + 1; j-- > 0;) {
    const BigWide head = (BigWide{n.Words[j + dn]} << 64) | n.Words[j + dn - 1];
    BigWide digit = head / top, rest = head % top;
    while (digit >= Base || (dn >= 2 && digit * d.Words[dn - 2] > ((rest << 64) | n.Words[j + dn - 2]))) {
      --digit;
      rest += top;
      // From here on rest << 64 would lose bits, and the true value exceeds any digit * word, so
      // no further correction can apply.
      if (rest >= Base) break;
    }
    std::uint64_t carry = 0, borrow = 0;
    for (std::size_t i = 0; i <= dn; ++i) {
      const BigWide product = i < dn ? digit * d.Words[i] + carry : BigWide{carry};
      carry = static_cast<std::uint64_t>(product >> 64);
      const auto low = static_cast<std::uint64_t>(product);
      const std::uint64_t x = n.Words[i + j];
      n.Words[i + j] = x - low - borrow;
      borrow = (x < low || (x == low && borrow != 0)) ? 1 : 0;
    }
    if (borrow != 0) {  // one too many: add d back
      --digit;
      std::uint64_t add = 0;
      for (std::size_t i = 0; i <= dn; ++i) {
        // The carry out of the last word is dropped: it cancels the borrow.
        const BigWide sum = BigWide{n.Words[i + j]} + (i < dn ? d.Words[i] : 0) + add;
        n.Words[i + j] = static_cast<std::uint64_t>(sum);
        add = static_cast<std::uint64_t>(sum >> 64);
      }
    }
    quotient = (quotient << 64) | digit;
  }
  n.Size = dn + 1;
  TrimBig(n);
  return quotient;
}

int BigCompare(const TBigUnsigned& a, const TBigUnsigned& b) {
  // With no leading zero words, the longer number is the larger.
  if (a.Size != b.Size) return a.Size < b.Size ? -1 : 1;
  for (std::size_t i = a.Size; i-- > 0;)
    if (a.Words[i] != b.Words[i]) return a.Words[i] < b.Words[i] ? -1 : 1;
  return 0;
}
