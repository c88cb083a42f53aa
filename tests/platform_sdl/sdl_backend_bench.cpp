// Timings of the SDL backend alone, in a real window (run it on a display, e.g. under xvfb-run): presenting
// a full client frame of the 450 x 350 main window, and how soon a Wake from another thread ends a wait.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/core/window_frame.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/platform_sdl/delayed_trigger.h"

using core::Backend;
using core::ClientHeightOf;
using core::ClientWidthOf;
using core::NativeWindow;
using core::Surface;

namespace {

// The client area the main window's 450 x 350 outer size leaves.
constexpr int ClientW = ClientWidthOf(450), ClientH = ClientHeightOf(350);

const Backend& Sdl = SdlBackend();
// Made with no layer window as its owner: the layer drops its input.
NativeWindow* Window = nullptr;

void BM_PresentFullFrame(benchmark::State& state) {
  Surface frame;
  frame.width = ClientW;
  frame.height = ClientH;
  frame.px.assign(static_cast<std::size_t>(ClientW) * ClientH, 0xF0CAA6);
  std::size_t i = 0;
  for (auto _ : state) {
    frame.px[i++ % frame.px.size()] ^= 0xFFFFFF;  // a changed frame every time
    Sdl.present(Window, frame);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PresentFullFrame)->Unit(benchmark::kMicrosecond);

// From the moment another thread calls Wake to the return of the window's thread from WaitForEvents.
void BM_WakeToReturn(benchmark::State& state) {
  DelayedTrigger waker([] { Sdl.wake(); });
  for (auto _ : state) {
    waker.Fire();
    do {
      Sdl.waitForEvents(1000);
    } while (waker.FiredAt() == 0);
    state.SetIterationTime(static_cast<double>(SteadyNow() - waker.FiredAt()) / 1e9);
  }
}
BENCHMARK(BM_WakeToReturn)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  if (!Sdl.open(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  Window = Sdl.createNative(nullptr, "Vexlora backend bench", 100, 100, ClientW, ClientH, nullptr, nullptr);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Sdl.destroyNative(Window);
  Sdl.close();
  return 0;
}
