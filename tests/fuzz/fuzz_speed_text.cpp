// libFuzzer entry: any bytes as a speed text, read by ParseSpeedText and by the oracle; they must agree.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "tests/fuzz/speed_text_oracle.h"

namespace {

// The text in a heap block of exactly its length plus the NUL, so a read past the end is caught.
void Check(const std::string& text) {
  const std::unique_ptr<char[]> exact(new char[text.size() + 1]);
  std::memcpy(exact.get(), text.c_str(), text.size() + 1);
  const std::string disagreement = CompareSpeedTextReadings(exact.get());
  if (!disagreement.empty()) {
    std::fprintf(stderr, "speed text disagreement: %s\n", disagreement.c_str());
    std::abort();  // libFuzzer keeps the input as a crash artifact
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The box's text is a C string: it ends at the first NUL.
  const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
  Check(text);
  // What the speed box's reader hands on: the same text with its first "." read as a comma.
  const std::string converted = WithFirstFullStopAsComma(text.c_str());
  if (converted != text) Check(converted);
  return 0;
}
