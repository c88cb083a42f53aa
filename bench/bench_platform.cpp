// The window layer's message queue: how soon a post wakes the idle window's thread, cross-thread sends,
// and how many posts a second the loop takes. Headless backend.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/freetype/freetype_fonts.h"
#include "platform/headless/headless.h"
#include "platform/win32.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr UINT Stamp = WM_USER + 1;  // lParam: the posting time in nanoseconds
constexpr UINT Echo = WM_USER + 2;
constexpr UINT Count = WM_USER + 3;

std::atomic<std::int64_t> WokenAfterNs{-1};
std::atomic<long> Counted{0};

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

LRESULT BenchProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case Stamp:
      WokenAfterNs.store(NowNs() - static_cast<std::int64_t>(lParam));
      return 0;
    case Echo:
      return static_cast<LRESULT>(wParam);
    case Count:
      Counted.fetch_add(1, std::memory_order_relaxed);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
}

// One window on its own thread running the message loop for the whole program.
class WindowThread {
 public:
  WindowThread() {
    core::UseBackend(HeadlessBackend());
    core::UseFonts(FreetypeFonts());
    thread_ = std::thread([this] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = BenchProc;
      wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1));
      wc.lpszClassName = "BenchWindow";
      RegisterClassA(&wc);
      HWND w = CreateWindowExA(0, "BenchWindow", "bench", WS_VISIBLE | WS_SYSMENU, 0, 0, 450, 350, nullptr, nullptr,
                               nullptr, nullptr);
      {
        std::lock_guard<std::mutex> lock(lock_);
        window_ = w;
      }
      ready_.notify_all();
      MSG msg;
      while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
    });
    std::unique_lock<std::mutex> lock(lock_);
    ready_.wait(lock, [this] { return window_ != nullptr; });
  }
  ~WindowThread() {
    PostMessageA(window_, WM_CLOSE, 0, 0);
    thread_.join();
  }
  HWND Window() const { return window_; }

 private:
  std::thread thread_;
  std::mutex lock_;
  std::condition_variable ready_;
  HWND window_ = nullptr;
};

WindowThread& Loop() {
  static WindowThread loop;
  return loop;
}

// Time from PostMessageA to the window procedure running, with the window's thread blocked in its wait
// before every post (the idle program's case).
void BM_PostToWake(benchmark::State& state) {
  HWND w = Loop().Window();
  for (auto _ : state) {
    // Let the loop go back to sleep: the first few microseconds it may still be finishing the last one.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    WokenAfterNs.store(-1);
    PostMessageA(w, Stamp, 0, static_cast<LPARAM>(NowNs()));
    std::int64_t ns;
    while ((ns = WokenAfterNs.load()) < 0) std::this_thread::yield();
    state.SetIterationTime(static_cast<double>(ns) * 1e-9);
  }
}
BENCHMARK(BM_PostToWake)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

// A SendMessageA from another thread: handed to the window's thread, answered, and waited for.
void BM_CrossThreadSend(benchmark::State& state) {
  HWND w = Loop().Window();
  WPARAM i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SendMessageA(w, Echo, ++i, 0));
  }
}
BENCHMARK(BM_CrossThreadSend)->Unit(benchmark::kMicrosecond);

// Posts taken by a busy loop: one thread posts a batch, the window's thread drains it.
void BM_PostThroughput(benchmark::State& state) {
  HWND w = Loop().Window();
  const long batch = state.range(0);
  for (auto _ : state) {
    const long target = Counted.load() + batch;
    for (long i = 0; i < batch; ++i) PostMessageA(w, Count, 0, 0);
    while (Counted.load() < target) std::this_thread::yield();
  }
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_PostThroughput)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
