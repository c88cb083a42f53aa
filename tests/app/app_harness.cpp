// The harness: the program on a thread of its own, input through the headless backend, state read under the lock.
#include "tests/app/app_harness.h"

#include <algorithm>

#include "app/startup.h"
#include "app/window_handles.h"
#include "board/game_state.h"
#include "board/random.h"
#include "drawing/frame.h"
#include "motion/run_control.h"
#include "motion/simulation_worker.h"
#include "platform/core/input.h"
#include "platform/headless/headless.h"
#include "tests/app/app_fonts.h"

using core::ModShift;

namespace apptest {

// Text beyond 255 characters is cut to fit the buffer and its NUL; the zeroed buffer makes the
// result empty when nothing is copied.
std::string TextOf(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

void Click(POINT where) {
  headless::Click(where.x, where.y);
  ASSERT_TRUE(headless::WaitInputHandled());
}

// The box must already be open, so the click that raises it has to be waited for first. A failed
// assertion leaves only this helper, and the calling test runs on.
void AnswerBox(WPARAM key) {
  ASSERT_TRUE(headless::BoxOpen());
  headless::BoxPressKey(key);
  ASSERT_TRUE(headless::WaitInputHandled());
  ASSERT_FALSE(headless::BoxOpen());
}

// Home followed by Shift+End selects the whole text and Delete clears it, so an empty `text`
// leaves an empty box. The closing comparison also fails if the box was disabled and took no keys.
void TypeSpeed(const std::string& text) {
  Click(SpeedPoint);
  headless::PressKey(VK_HOME);
  headless::PressKey(VK_END, ModShift);
  headless::PressKey(VK_DELETE);
  if (!text.empty()) headless::TypeText(text);
  ASSERT_TRUE(headless::WaitInputHandled());
  ASSERT_EQ(SpeedText(), text);
}

std::string SpeedText() { return TextOf(SpeedEdit); }

TTileSnapshot SnapshotTiles() {
  StateGuard guard;
  return SnapshotTilesLocked();
}

// Tiles count from 1, so index 0 of each array stays zero.
TTileSnapshot SnapshotTilesLocked() {
  TTileSnapshot s{};
  for (int n = 1; n <= TileCount; ++n) {
    s.x[n] = Tiles[n].X;
    s.y[n] = Tiles[n].Y;
    s.vx[n] = Tiles[n].VX;
    s.vy[n] = Tiles[n].VY;
  }
  return s;
}

// NaN positions (after a tiny speed) count as equal to themselves.
bool SameTiles(const TTileSnapshot& a, const TTileSnapshot& b) {
  const auto same = [](Real p, Real q) { return p == q || (IsNaN(p) && IsNaN(q)); };
  for (int n = 1; n <= TileCount; ++n) {
    if (!same(a.x[n], b.x[n]) || !same(a.y[n], b.y[n]) || !same(a.vx[n], b.vx[n]) || !same(a.vy[n], b.vy[n])) {
      return false;
    }
  }
  return true;
}

// Cell 5, for example, becomes index 4: row 1, column 1, so the tile lands at (100 + TileSize, 100
// + TileSize). The cells must differ, and the one left over keeps the 0 from the fill, which marks
// the gap. Velocities are left as they were.
void StageTiles(const int (&cells)[5]) {
  StateGuard guard;
  std::fill(&Board[0][0], &Board[0][0] + 6, 0);
  for (int n = 1; n <= TileCount; ++n) {
    const int cell = cells[n - 1] - 1;
    Tiles[n].X = 100 + cell % 3 * TileSize;
    Tiles[n].Y = 100 + cell / 3 * TileSize;
    Board[cell / 3][cell % 3] = static_cast<std::uint8_t>(n);
  }
}

void StageEndlessRun() {
  // Board 4 1 5 / 3 2 gap.
  static constexpr int Cells[5] = {2, 5, 4, 1, 3};
  // Two velocity components for each of five tiles use up the ten words. The run depends on
  // layout, words and speed together, so changing one of them voids the endless-run promise.
  static constexpr std::uint32_t Draws[10] = {0xd3c8e51fu, 0xa4df9725u, 0x821bd0f2u, 0xeb2d30f3u, 0x8100b650u,
                                              0x589e8573u, 0x9667605bu, 0x6afa0b6bu, 0x1e966e5eu, 0xe95f456bu};
  StageTiles(Cells);
  ScriptRandomWords(Draws, 10);
}

std::vector<std::uint32_t> FieldPixels() {
  std::vector<std::uint32_t> pixels;
  for (int y = 100; y <= 180; ++y) {
    for (int x = 100; x <= 220; ++x) pixels.push_back(headless::ClientPixel(FrameX + x, y));
  }
  return pixels;
}

AppTest::AppTest() {
  core::UseBackend(HeadlessBackend());
  core::UseFonts(ProgramFonts());
}

void AppTest::StartProgram() {
  program_ = std::thread([this] {
    exitCode_ = VexloraMain();
    ended_ = true;
  });
  // The posted size rebuilds the frame and posts the paint that completes the first picture.
  ASSERT_TRUE(WaitFor([] { return FramePaints.load() >= 1; }));
  ASSERT_TRUE(headless::WaitInputHandled());
}

// The join comes only after `ended_` is seen, so a hung program gives false after 20 seconds
// instead of blocking the test.
bool AppTest::CloseProgram() {
  headless::Close();
  if (!WaitFor([this] { return ended_.load(); }, std::chrono::seconds(20))) return false;
  program_.join();
  return true;
}

// A test that never started the program, or has already closed it, has nothing to join.
void AppTest::TearDown() {
  if (!program_.joinable()) return;
  if (!CloseProgram()) {
    ADD_FAILURE() << "the program did not end after its window was closed";
    std::_Exit(1);  // a thread that never ends cannot be joined
  }
}

bool AppTest::Idle() { return TextOf(GoButton) == "Go" && !Moving; }
bool AppTest::InRun() { return TextOf(GoButton) == "Stop" && Moving; }

// Counts from the moment of the call, so earlier steps do not help reach the target.
bool AppTest::WaitForSteps(std::uint64_t steps) {
  const std::uint64_t target = StepsTaken.load() + steps;
  return WaitFor([target] { return StepsTaken.load() >= target; });
}

}  // namespace apptest
