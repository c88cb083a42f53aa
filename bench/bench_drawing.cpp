// What drawing costs: a field redraw (a 121 x 81 fill and five 40 x 40 tile copies), its copy to a locked
// window-like surface, and making the five tile pictures with their digits.
#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>

#include "board/game_state.h"
#include "drawing/tile_images.h"
#include "platform/core/draw/dc.h"
#include "platform/vcl.h"
#include "platform/win32.h"

using core::PlatformDC;
using core::Surface;

namespace {

constexpr RECT Field{100, 100, 221, 181};

std::unique_ptr<TBitmap> MakeTile(int n) {
  auto b = std::make_unique<TBitmap>();
  DrawTileImage(*b, n, RECT{0, 0, TileSize - 1, TileSize - 1});
  return b;
}

struct Scene {
  std::unique_ptr<TBitmap> tiles[TileCount];
  TBitmap frame;
  Scene() {
    for (int n = 0; n < TileCount; ++n) tiles[n] = MakeTile(n + 1);
    frame.SetPixelFormat(pf24bit);
    frame.SetWidth(355);
    frame.SetHeight(350);
    frame.Canvas->Brush->Color = clBlack;
  }
  // The field with the tiles on their goal cells, slightly off the grid as in motion.
  void Redraw() {
    frame.Canvas->FillRect(Field);
    for (int n = 0; n < TileCount; ++n) {
      const int x = 100 + (n % 3) * 40 + 1, y = 100 + (n / 3) * 40;
      BitBlt(frame.Canvas->Handle(), x, y, 40, 40, tiles[n]->Canvas->Handle(), 0, 0, SRCCOPY);
    }
  }
};

void BM_FieldRedraw(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.Redraw();
    benchmark::DoNotOptimize(scene.frame.Canvas->Pixel(150, 150));
  }
}
BENCHMARK(BM_FieldRedraw);

// The redraw and the copy of the field into a client surface behind a lock, as the worker does it.
void BM_FieldRedrawAndCopyToWindowSurface(benchmark::State& state) {
  Scene scene;
  Surface client;
  client.Resize(450, 350);
  std::mutex guard;
  PlatformDC dc;
  dc.surface = &client;
  dc.guard = &guard;
  dc.clipW = 450;
  dc.clipH = 350;
  for (auto _ : state) {
    scene.Redraw();
    BitBlt(&dc, Field.left + 95, Field.top, 121, 81, scene.frame.Canvas->Handle(), Field.left, Field.top, SRCCOPY);
    benchmark::DoNotOptimize(client.px.data());
  }
}
BENCHMARK(BM_FieldRedrawAndCopyToWindowSurface);

// Start-up's tile pictures, font matching and glyph rendering included.
void BM_CreateFiveTileImages(benchmark::State& state) {
  for (auto _ : state) {
    for (int n = 1; n <= TileCount; ++n) benchmark::DoNotOptimize(MakeTile(n));
  }
}
BENCHMARK(BM_CreateFiveTileImages)->Unit(benchmark::kMicrosecond);

}  // namespace
