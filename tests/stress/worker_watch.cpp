// The watching hooks: each worker picture checked against its positions and against a replay of the motion.
#include "tests/stress/worker_watch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <mutex>
#include <sstream>
#include <unordered_set>

#include "board/game_state.h"
#include "board/goal.h"
#include "drawing/frame.h"
#include "motion/run_control.h"
#include "motion/simulation_worker.h"
#include "motion/step_motion.h"
#include "motion/worker_hooks.h"
#include "platform/headless/headless.h"
#include "platform/vcl.h"
#include "tests/real_values.h"

namespace stresstest {

namespace {

// More steps than this between two pictures of one run are not replayed (a long stretch with Visible
// unticked): the replay runs on the worker's own time.
constexpr std::uint64_t ReplayLimit = 200000;
constexpr std::size_t KnownFieldsKept = 1 << 14;

// Everything below but the known-field ring is touched only with StateLock held.
TWorkerHooks Program{};
std::array<std::array<std::uint32_t, TileSize * TileSize>, 6> TilePixels{};
TWatchReport Report;
bool HavePrevious = false;
apptest::TTileSnapshot Previous{};
std::uint64_t PreviousSteps = 0;

std::atomic<std::uint64_t> Begun{0};
std::atomic<std::uint64_t> Posted{0};

std::mutex KnownLock;
std::deque<std::uint64_t> KnownOrder;
std::unordered_set<std::uint64_t> Known;

void PutTiles(const apptest::TTileSnapshot& s) {
  for (int n = 1; n <= TileCount; ++n) {
    Tiles[n].X = s.x[n];
    Tiles[n].Y = s.y[n];
    Tiles[n].VX = s.vx[n];
    Tiles[n].VY = s.vy[n];
  }
}

// Steps only exchange and negate velocity components, so a run keeps its multisets of |VX| and |VY|; a
// new Go draws new ones.
bool SameRun(const apptest::TTileSnapshot& a, const apptest::TTileSnapshot& b) {
  std::array<Real, 5> ax, ay, bx, by;
  for (int n = 1; n <= TileCount; ++n) {
    ax[n - 1] = Fabs(a.vx[n]);
    ay[n - 1] = Fabs(a.vy[n]);
    bx[n - 1] = Fabs(b.vx[n]);
    by[n - 1] = Fabs(b.vy[n]);
  }
  for (auto* v : {&ax, &ay, &bx, &by}) std::sort(v->begin(), v->end());
  return ax == bx && ay == by;
}

std::string Describe(const apptest::TTileSnapshot& s) {
  std::ostringstream out;
  out.precision(21);
  for (int n = 1; n <= TileCount; ++n) out << " " << n << ":(" << s.x[n] << "," << s.y[n] << ")";
  return out.str();
}

void Fail(const std::string& what) {
  if (Report.failure.empty()) Report.failure = what;
}

// The composed field in FrameBitmap against the field drawn from the positions the worker read.
void CheckComposedField(const apptest::TTileSnapshot& now) {
  if (Closing || FrameBitmap == nullptr || FrameBitmap->Height() < FieldTop + FieldHeight ||
      FrameBitmap->Width() < FieldLeft + FieldWidth) {
    return;  // minimised (no pixels) or going away: nothing was composed
  }
  const TField want = ExpectedField(now);
  for (int y = 0; y < FieldHeight; ++y) {
    for (int x = 0; x < FieldWidth; ++x) {
      const std::uint32_t got = FrameBitmap->Canvas->Pixel(FieldLeft + x, FieldTop + y);
      if (got != want[static_cast<std::size_t>(y) * FieldWidth + x]) {
        std::ostringstream out;
        out << "worker picture " << Report.draws << " differs from its positions at frame (" << FieldLeft + x
            << ", " << FieldTop + y << "):" << Describe(now);
        return Fail(out.str());
      }
    }
  }
  ++Report.picturesChecked;
  RememberField(FieldHash(want));
}

// Replays the steps since the previous picture of the same run on a copy and compares bit for bit.
void CheckAgainstReplay(const apptest::TTileSnapshot& now, std::uint64_t steps) {
  if (!HavePrevious || !SameRun(Previous, now)) return;
  if (steps < PreviousSteps) return Fail("the worker's step count went backwards");
  const std::uint64_t gap = steps - PreviousSteps;
  if (gap > ReplayLimit) {
    ++Report.replaysSkipped;
    return;
  }
  PutTiles(Previous);
  for (std::uint64_t i = 0; i < gap; ++i) StepMotion();
  const apptest::TTileSnapshot replayed = apptest::SnapshotTilesLocked();
  PutTiles(now);
  if (!apptest::SameTiles(replayed, now)) {
    std::ostringstream out;
    out << "worker picture " << Report.draws << " shows positions that " << gap
        << " whole steps from the previous picture do not reach: shown" << Describe(now) << ", replayed"
        << Describe(replayed);
    return Fail(out.str());
  }
  ++Report.replays;
  Report.replayedSteps += gap;
}

// Runs on the worker with StateLock held, in place of its DrawField.
void WatchedDraw() {
  Program.DrawField();
  ++Report.draws;
  const apptest::TTileSnapshot now = apptest::SnapshotTilesLocked();
  const std::uint64_t steps = StepsTaken.load();
  CheckComposedField(now);
  CheckAgainstReplay(now, steps);
  Previous = now;
  PreviousSteps = steps;
  HavePrevious = true;
}

void WatchedGoalTitle() {
  Begun.fetch_add(1);
  Program.SetGoalTitle();
}

void WatchedGoalClick() {
  Program.PostGoalClick();
  Posted.fetch_add(1);
}

}  // namespace

void WatchWorker() {
  // The worker reads its hooks only after taking the lock at least once more, so this hand-over is ordered.
  StateGuard guard;
  for (int n = 1; n <= TileCount; ++n) {
    for (int y = 0; y < TileSize; ++y) {
      for (int x = 0; x < TileSize; ++x) TilePixels[n][y * TileSize + x] = Tiles[n].Image->Canvas->Pixel(x, y);
    }
  }
  Program = WorkerHooks;
  WorkerHooks.DrawField = WatchedDraw;
  WorkerHooks.SetGoalTitle = WatchedGoalTitle;
  WorkerHooks.PostGoalClick = WatchedGoalClick;
}

TWatchReport WatchReport() {
  StateGuard guard;
  return Report;
}

std::uint64_t GoalsBegun() { return Begun.load(); }
std::uint64_t GoalsPosted() { return Posted.load(); }

TField ExpectedField(const apptest::TTileSnapshot& tiles) {
  TField field(static_cast<std::size_t>(FieldWidth) * FieldHeight, clBlack);
  for (int n = 1; n <= TileCount; ++n) {
    // 64-bit: a saturated position plus the tile's width must not overflow.
    const std::int64_t left = RoundCoord(tiles.x[n]), top = RoundCoord(tiles.y[n]);
    for (int y = 0; y < TileSize; ++y) {
      const std::int64_t fy = top + y - FieldTop;
      if (fy < 0 || fy >= FieldHeight) continue;
      for (int x = 0; x < TileSize; ++x) {
        const std::int64_t fx = left + x - FieldLeft;
        if (fx < 0 || fx >= FieldWidth) continue;
        field[static_cast<std::size_t>(fy * FieldWidth + fx)] = TilePixels[n][y * TileSize + x];
      }
    }
  }
  return field;
}

TField ShownField() {
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  headless::ClientSnapshot(&pixels, &width, &height);
  TField field(static_cast<std::size_t>(FieldWidth) * FieldHeight, 0);
  if (width < apptest::FrameX + FieldLeft + FieldWidth || height < FieldTop + FieldHeight) return field;
  for (int y = 0; y < FieldHeight; ++y) {
    for (int x = 0; x < FieldWidth; ++x) {
      field[static_cast<std::size_t>(y) * FieldWidth + x] =
          pixels[static_cast<std::size_t>(FieldTop + y) * width + apptest::FrameX + FieldLeft + x];
    }
  }
  return field;
}

std::uint64_t FieldHash(const TField& field) {
  std::uint64_t h = 0xcbf29ce484222325ULL;  // FNV-1a over the pixel words
  for (std::uint32_t p : field) {
    h ^= p;
    h *= 0x100000001b3ULL;
  }
  return h;
}

void RememberField(std::uint64_t hash) {
  std::lock_guard<std::mutex> lock(KnownLock);
  if (Known.insert(hash).second) {
    KnownOrder.push_back(hash);
    if (KnownOrder.size() > KnownFieldsKept) {
      Known.erase(KnownOrder.front());
      KnownOrder.pop_front();
    }
  }
}

bool FieldKnown(std::uint64_t hash) {
  std::lock_guard<std::mutex> lock(KnownLock);
  return Known.count(hash) != 0;
}

}  // namespace stresstest
