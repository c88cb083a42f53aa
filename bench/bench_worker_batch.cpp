// What one batch of the worker costs: 40 motion steps and the goal test, with and without the field's redraw
// (the real DrawField into the frame image and its copy into a window), on the headless backend.
// The ratio of the two step rates is what Visible costs a run; the real window only adds its presents, which
// run on the window's thread.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "board/game_state.h"
#include "board/goal.h"
#include "board/random.h"
#include "board/shuffle.h"
#include "drawing/frame.h"
#include "drawing/tile_images.h"
#include "motion/step_motion.h"
#include "platform/freetype/freetype_fonts.h"
#include "platform/headless/headless.h"
#include "platform/vcl.h"
#include "platform/win32.h"

namespace {

constexpr char ClassName[] = "BenchWorkerBatch";

// A window of the program's size, the frame image behind it and the five tile pictures, as start-up
// leaves them; the tiles on a fresh seeded deal at speed 0.5.
struct Scene {
  Scene() {
    core::UseBackend(HeadlessBackend());
    core::UseFonts(FreetypeFonts());
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = ClassName;
    RegisterClassA(&wc);
    window = CreateWindowExA(0, ClassName, "bench", WS_VISIBLE | WS_SYSMENU, 0, 0, 450, 350, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    FieldRect = TRect{0, 0, TileSize - 1, TileSize - 1};
    CreateTileImages();
    FieldRect = PlayingField;
    RECT client{};
    GetClientRect(window, &client);
    CreateFrameBitmap();
    FrameBitmap->SetWidth(client.right - PanelWidth);
    FrameBitmap->SetHeight(client.bottom);
    FrameBitmap->Canvas->Brush->Color = clBlack;
    SeedRandom(1);
    Deal();
  }
  ~Scene() {
    ReleaseTileImages();
    ReleaseFrameBitmap();
    DestroyWindow(window);
    UnregisterClassA(ClassName, GetModuleHandleA(nullptr));
  }
  HWND window = nullptr;
  static void Deal() {
    NewGame();
    RandomizeVelocities(0.5);
  }
};

// One batch as the worker runs it; a reached goal deals again, so the run never ends.
void RunBatches(benchmark::State& state, bool draw) {
  Scene scene;
  for (auto _ : state) {
    for (int i = 0; i < StepsPerFrame; ++i) StepMotion();
    if (draw) DrawField(scene.window);
    if (GoalReached()) Scene::Deal();
  }
  state.SetItemsProcessed(state.iterations() * StepsPerFrame);  // steps per second
}

void BM_BatchVisibleUnticked(benchmark::State& state) { RunBatches(state, false); }
BENCHMARK(BM_BatchVisibleUnticked);

void BM_BatchVisibleTicked(benchmark::State& state) { RunBatches(state, true); }
BENCHMARK(BM_BatchVisibleTicked);

}  // namespace
