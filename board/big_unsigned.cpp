// Schoolbook arithmetic on TBigUnsigned: only what the decimal conversion needs.
#include "board/big_unsigned.h"

#include <bit>

namespace {

using BigWide = unsigned __int128;

// Drops zero words from the top, so zero has Size 0; BigBitLength and BigCompare rely on a nonzero
// top word.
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
    // Cannot overflow: (2^64 - 1)^2 plus a carry of at most 2^64 - 1 stays below 2^128.
    const BigWide p = BigWide{n.Words[i]} * m + carry;
    n.Words[i] = static_cast<std::uint64_t>(p);
    carry = static_cast<std::uint64_t>(p >> 64);
  }
  // The number grows by at most one word, for which Words must have room.
  if (carry != 0) n.Words[n.Size++] = carry;
  TrimBig(n);
}

void BigMultiplyPow10(TBigUnsigned& n, std::int64_t power) {
  constexpr std::uint64_t Pow19 = 10'000'000'000'000'000'000ULL;
  // 10^19 is the largest power of ten that fits 64 bits; power 40 takes two such rounds, then a
  // factor of 100.
  for (; power >= 19; power -= 19) BigMultiplyAdd(n, Pow19, 0);
  std::uint64_t rest = 1;
  for (; power > 0; --power) rest *= 10;
  BigMultiplyAdd(n, rest, 0);
}

void BigShiftLeft(TBigUnsigned& n, std::size_t bits) {
  if (n.Size == 0) return;
  const std::size_t words = bits / 64, shift = bits % 64;
  n.Words[n.Size] = 0;
  std::size_t size = n.Size + 1;
  // Skipped for whole-word shifts, because shifting a 64-bit word right by 64 is undefined.
  if (shift != 0) {
    for (std::size_t i = size - 1; i > 0; --i) n.Words[i] = (n.Words[i] << shift) | (n.Words[i - 1] >> (64 - shift));
    n.Words[0] <<= shift;
  }
  if (words != 0) {
    // Runs from the top down so that no word is overwritten before it has been moved.
    for (std::size_t i = size; i-- > 0;) n.Words[i + words] = n.Words[i];
    for (std::size_t i = 0; i < words; ++i) n.Words[i] = 0;
  }
  n.Size = size + words;
  TrimBig(n);
}

void BigShiftRightOne(TBigUnsigned& n) {
  for (std::size_t i = 0; i < n.Size; ++i)
    n.Words[i] = (n.Words[i] >> 1) | (i + 1 < n.Size ? n.Words[i + 1] << 63 : 0);
  TrimBig(n);
}

std::size_t BigBitLength(const TBigUnsigned& n) {
  // Two words with a top word of 1 give 128 - 63 = 65 bits.
  return n.Size == 0 ? 0 : 64 * n.Size - static_cast<std::size_t>(std::countl_zero(n.Words[n.Size - 1]));
}

int BigCompare(const TBigUnsigned& a, const TBigUnsigned& b) {
  if (a.Size != b.Size) return a.Size < b.Size ? -1 : 1;
  for (std::size_t i = a.Size; i-- > 0;)
    if (a.Words[i] != b.Words[i]) return a.Words[i] < b.Words[i] ? -1 : 1;
  return 0;
}

// Needs a >= b, since a borrow out of the top word is dropped.
void BigSubtract(TBigUnsigned& a, const TBigUnsigned& b) {
  std::uint64_t borrow = 0;
  for (std::size_t i = 0; i < a.Size; ++i) {
    const std::uint64_t bi = i < b.Size ? b.Words[i] : 0;
    const std::uint64_t d = a.Words[i] - bi - borrow;
    borrow = (a.Words[i] < bi || (a.Words[i] == bi && borrow != 0)) ? 1 : 0;
    a.Words[i] = d;
  }
  TrimBig(a);
}
