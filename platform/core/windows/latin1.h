// The layer's text is single-byte Latin-1; backends and the clipboard speak UTF-8.
#pragma once

#include <string>

namespace core {

// The printable Latin-1 bytes of UTF-8 text: characters outside Latin-1, control characters (C0, DEL, C1)
// and malformed bytes are dropped.
std::string Utf8ToPrintableLatin1(const std::string& utf8);
std::string Latin1ToUtf8(const std::string& latin1);

}  // namespace core
