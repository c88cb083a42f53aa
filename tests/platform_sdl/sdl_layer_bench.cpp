// Timings of the whole window layer on the SDL backend, in a real window (run it on a display, e.g. under
// xvfb-run): how soon a message posted from another thread comes out of the window thread's GetMessageA.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/win32.h"

namespace {

HWND BenchWnd = nullptr;

long long Now() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

void BM_PostToGetMessage(benchmark::State& state) {
  std::atomic<int> go{0};
  std::atomic<long long> postedAt{0};
  std::atomic<bool> quit{false};
  std::thread poster([&] {
    int seen = 0;
    while (!quit) {
      if (go.load() == seen) {
        std::this_thread::yield();
        continue;
      }
      seen = go.load();
      std::this_thread::sleep_for(std::chrono::microseconds(200));  // let the window's thread block first
      postedAt = Now();
      PostMessageA(BenchWnd, WM_USER, 0, 0);
    }
  });
  for (auto _ : state) {
    postedAt = 0;
    ++go;
    MSG msg;
    for (;;) {
      GetMessageA(&msg, nullptr, 0, 0);
      if (msg.message == WM_USER) break;
      DispatchMessageA(&msg);
    }
    state.SetIterationTime(static_cast<double>(Now() - postedAt) / 1e9);
  }
  quit = true;
  poster.join();
}
BENCHMARK(BM_PostToGetMessage)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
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
