// One fixed trajectory, for comparing builds bit for bit: a fixed layout and fixed velocities stepped a given
// number of times (5 000 000 unless told), then every tile's position and velocity as the hex digits of its
// 80 significant bits (sign and exponent, then mantissa). The steps run on a thread made with the window
// layer's CreateThread that first sets its precision as the program's worker does (on Windows such a thread
// starts with 53 bits). Built for Linux and for Windows; the test runs both.
//   trajectory [STEPS]
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "board/game_state.h"
#include "extended/real.h"
#include "extended/thread_precision.h"
#include "motion/step_motion.h"
#include "platform/win32.h"

namespace {

void PrintExtended(const char* name, int tile, Real value) {
  const soft_extended::TBits bits = BitsOfReal(value);
  std::printf("%s%d %04x %016" PRIx64 "\n", name, tile, static_cast<unsigned>(bits.SignExponent),
              static_cast<std::uint64_t>(bits.Significand));
}

long Steps = 0;

DWORD StepAll(void*) {
  UseFullPrecisionOnThisThread();
  for (long i = 0; i < Steps; ++i) StepMotion();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Steps = argc > 1 ? std::atol(argv[1]) : 5'000'000;
  FieldRect = PlayingField;
  // The tiles on the cells 1 2 _ / 4 5 3, with velocities that no short pattern repeats.
  const int cells[TileCount + 1][2] = {{0, 0}, {0, 0}, {1, 0}, {2, 1}, {0, 1}, {1, 1}};
  // Velocities in ten-thousandths of a pixel per step, divided in the motion's own type.
  const int velocities[TileCount + 1][2] = {
      {0, 0}, {7310, -2190}, {-4421, 9173}, {1130, 5551}, {-8765, -3333}, {2718, -6931}};
  for (int n = 1; n <= TileCount; ++n) {
    Tiles[n].X = FieldRect.Left + cells[n][0] * TileSize;
    Tiles[n].Y = FieldRect.Top + cells[n][1] * TileSize;
    Tiles[n].VX = Real(velocities[n][0]) / Real(10000);
    Tiles[n].VY = Real(velocities[n][1]) / Real(10000);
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
