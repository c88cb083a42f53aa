// One fixed trajectory, for comparing builds bit for bit: a fixed layout and fixed velocities stepped a given
// number of times (5 000 000 unless told), then every tile's position and velocity as the hex digits of its
// 80 significant bits (sign and exponent, then mantissa). The steps run on a thread made with the window
// layer's CreateThread, as the program's motion does. Built for Linux and for Windows; the test runs both.
//   trajectory [STEPS]
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/game_state.h"
#include "motion/step_motion.h"
#include "platform/win32.h"

namespace {

void PrintExtended(const char* name, int tile, long double value) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &value, sizeof value);  // little-endian: 8 mantissa bytes, then 2 of sign and exponent
  std::uint64_t mantissa = 0;
  std::memcpy(&mantissa, bytes, 8);
  const unsigned top = bytes[8] | (bytes[9] << 8);
  std::printf("%s%d %04x %016" PRIx64 "\n", name, tile, top, mantissa);
}

long Steps = 0;

DWORD StepAll(void*) {
  for (long i = 0; i < Steps; ++i) StepMotion();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Steps = argc > 1 ? std::atol(argv[1]) : 5'000'000;
  FieldRect = PlayingField;
  // The tiles on the cells 1 2 _ / 4 5 3, with velocities that no short pattern repeats.
  const int cells[TileCount + 1][2] = {{0, 0}, {0, 0}, {1, 0}, {2, 1}, {0, 1}, {1, 1}};
  const long double velocities[TileCount + 1][2] = {
      {0, 0}, {0.731L, -0.219L}, {-0.4421L, 0.9173L}, {0.113L, 0.5551L}, {-0.8765L, -0.3333L}, {0.2718L, -0.6931L}};
  for (int n = 1; n <= TileCount; ++n) {
    Tiles[n].X = FieldRect.Left + cells[n][0] * TileSize;
    Tiles[n].Y = FieldRect.Top + cells[n][1] * TileSize;
    Tiles[n].VX = velocities[n][0];
    Tiles[n].VY = velocities[n][1];
    Tiles[n].Image = nullptr;
  }
  HANDLE thread = CreateThread(nullptr, 0, StepAll, nullptr, 0, nullptr);
  if (thread == nullptr || WaitForSingleObject(thread, INFINITE) != WAIT_OBJECT_0) {
    std::fputs("trajectory: the stepping thread could not be run\n", stderr);
    return 1;
  }
  CloseHandle(thread);
  std::printf("steps %ld\n", Steps);
  for (int n = 1; n <= TileCount; ++n) {
    PrintExtended("X", n, Tiles[n].X);
    PrintExtended("Y", n, Tiles[n].Y);
    PrintExtended("VX", n, Tiles[n].VX);
    PrintExtended("VY", n, Tiles[n].VY);
  }
  return 0;
}
