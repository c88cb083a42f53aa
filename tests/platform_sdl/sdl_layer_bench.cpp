// Timings of the whole window layer on the SDL backend, in a real window (run it on a display, e.g. under
// xvfb-run): how soon a message posted from another thread comes out of the window thread's GetMessageA.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/desktop/desktop_backend.h"
#include "platform/freetype/freetype_fonts.h"
#include "platform/win32.h"
#include "tests/platform_sdl/delayed_trigger.h"

namespace {

HWND BenchWnd = nullptr;

void BM_PostToGetMessage(benchmark::State& state) {
  DelayedTrigger poster([] { PostMessageA(BenchWnd, WM_USER, 0, 0); });
  for (auto _ : state) {
    poster.Fire();
    MSG msg;
    for (;;) {
      GetMessageA(&msg, nullptr, 0, 0);
      if (msg.message == WM_USER) break;
      DispatchMessageA(&msg);
    }
    state.SetIterationTime(static_cast<double>(SteadyNow() - poster.FiredAt()) / 1e9);
  }
}
BENCHMARK(BM_PostToGetMessage)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  core::UseBackend(DesktopBackend());
  core::UseFonts(FreetypeFonts());
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1));
  wc.lpszClassName = "LayerBench";
  RegisterClassA(&wc);
  BenchWnd = CreateWindowExA(0, "LayerBench", "Vexlora layer bench", WS_VISIBLE | WS_SYSMENU | WS_MINIMIZEBOX, 100, 100,
                             450, 350, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (BenchWnd == nullptr) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DestroyWindow(BenchWnd);
  return 0;
}
