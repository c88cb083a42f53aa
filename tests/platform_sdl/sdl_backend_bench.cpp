// Timings of the SDL backend alone, in a real window (run it on a display, e.g. under xvfb-run): presenting
// a full client frame of the 450 x 350 main window, and how soon a Wake from another thread ends a wait.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/core/backend.h"
#include "platform/core/input.h"
#include "platform/core/window_metrics.h"

// The backend's events go nowhere here: only counted.
static std::atomic<long> InputsSeen{0};
void QueueInput(HWND, const InputEvent&) { ++InputsSeen; }
// No signals are handled here, so none can ask for a close.
bool SignalCloseRequested() { return false; }

namespace {

// The client area the main window's 450 x 350 outer size leaves.
constexpr int ClientW = ClientWidthOf(450), ClientH = ClientHeightOf(350);

NativeWindow* Window = nullptr;

void BM_PresentFullFrame(benchmark::State& state) {
  Surface frame;
  frame.width = ClientW;
  frame.height = ClientH;
  frame.px.assign(static_cast<std::size_t>(ClientW) * ClientH, 0xF0CAA6);
  std::size_t i = 0;
  for (auto _ : state) {
    frame.px[i++ % frame.px.size()] ^= 0xFFFFFF;  // a changed frame every time
    backend::Present(Window, frame);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PresentFullFrame)->Unit(benchmark::kMicrosecond);

// From the moment another thread calls Wake to the return of the window's thread from WaitForEvents.
void BM_WakeToReturn(benchmark::State& state) {
  std::atomic<int> go{0};
  std::atomic<long long> wokeAt{0};
  std::atomic<bool> quit{false};
  std::thread waker([&] {
    int seen = 0;
    while (!quit) {
      if (go.load() == seen) {
        std::this_thread::yield();
        continue;
      }
      seen = go.load();
      std::this_thread::sleep_for(std::chrono::microseconds(200));  // let the window's thread block first
      wokeAt = std::chrono::steady_clock::now().time_since_epoch().count();
      backend::Wake();
    }
  });
  for (auto _ : state) {
    wokeAt = 0;
    ++go;
    do {
      backend::WaitForEvents(1000);
    } while (wokeAt == 0);
    const long long now = std::chrono::steady_clock::now().time_since_epoch().count();
    state.SetIterationTime(static_cast<double>(now - wokeAt) / 1e9);
  }
  quit = true;
  waker.join();
}
BENCHMARK(BM_WakeToReturn)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  if (!backend::Open(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  Window = backend::CreateNative(nullptr, "Vexlora backend bench", 100, 100, ClientW, ClientH, nullptr);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  backend::DestroyNative(Window);
  backend::Close();
  return 0;
}
