// Conversions between UTF-8 and the layer's Latin-1 text.
#include "platform/core/windows/latin1.h"

namespace core {

namespace {

// Takes a code point, not a byte: anything above 0xFF fails too, so the caller's cast to char
// loses nothing.
bool IsPrintableLatin1(unsigned cp) { return (cp >= 0x20 && cp < 0x7F) || (cp >= 0xA0 && cp <= 0xFF); }

// Decodes one UTF-8 sequence at text[i]; false for a malformed one (then `length` is 1).
bool DecodeOne(const std::string& text, std::size_t i, unsigned* cp, std::size_t* length) {
  const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned lead = byte(i);
  *length = 1;
  if (lead < 0x80) {
    *cp = lead;
    return true;
  }
  std::size_t n;
  unsigned value, minimum;
  if ((lead & 0xE0) == 0xC0) {
    n = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    n = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    n = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return false;
  }
  // A sequence cut off by the end of the text is refused before the loop can read past it.
  if (i + n > text.size()) return false;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return false;
    // Each continuation byte adds six low bits: C3 A9 starts with 3, and (3 << 6) | 0x29 gives
    // 0xE9.
    value = (value << 6) | (byte(i + k) & 0x3F);
  }
  if (value < minimum) return false;  // an overlong form
  *cp = value;
  *length = n;
  return true;
}

}  // namespace

std::string Utf8ToPrintableLatin1(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned cp = 0;
    std::size_t length = 1;
    if (DecodeOne(utf8, i, &cp, &length) && IsPrintableLatin1(cp)) out += static_cast<char>(cp);
    // After a malformed lead this steps one byte only, so C3 41 loses the C3 but keeps the "A".
    i += length;
  }
  return out;
}

std::string Latin1ToUtf8(const std::string& latin1) {
  std::string out;
  for (const char c : latin1) {
    // Where char is signed, 0xE9 would be negative and pass the test below as ASCII.
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      // Two bytes are enough up to 0xFF: 0xE9 becomes C3 A9.
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

}  // namespace core
