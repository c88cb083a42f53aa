// Runs the whole program on its own thread over the headless backend and drives it as a user would.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "board/game_state.h"
#include "extended/real.h"
#include "platform/win32.h"
#include "tests/wait_for.h"

namespace apptest {

// Client geometry: the frame image starts at client x = 95 (PanelWidth).
constexpr int FrameX = 95;
// Client points inside each control (their rectangles: x 10, width 75; y 12 / 64 / 110 / 140).
constexpr POINT ResetPoint{47, 24};
constexpr POINT GoPoint{47, 76};
constexpr POINT VisiblePoint{20, 122};
constexpr POINT SpeedPoint{47, 150};

using ::WaitFor;

std::string TextOf(HWND window);
void Click(POINT where);
// Answers the message box on the screen with a key, as a person would, and waits until it is gone.
void AnswerBox(WPARAM key = VK_RETURN);
// Replaces the speed box's text as typed by a user: select all, then type.
void TypeSpeed(const std::string& text);
std::string SpeedText();

// Tile positions and velocities read under the state lock.
struct TTileSnapshot {
  Real x[TileCount + 1], y[TileCount + 1], vx[TileCount + 1], vy[TileCount + 1];
};
TTileSnapshot SnapshotTiles();
// The same without taking the state lock: for callers that already hold it (the worker's own hooks).
TTileSnapshot SnapshotTilesLocked();
bool SameTiles(const TTileSnapshot& a, const TTileSnapshot& b);

// The field as shown in the client area: frame columns 100..220, rows 100..180.
std::vector<std::uint32_t> FieldPixels();

// Puts tile n on cell cells[n - 1] (1..6 in reading order) and records the layout in Board; call while idle.
void StageTiles(const int (&cells)[5]);
// Stages a layout and scripts the next ten random draws so that the next Go at speed 0.5 starts a run that
// never passes through the goal (checked step by step over 2 * 10^8 steps): for tests that need a run to
// go on until they stop it. Independent of the generator's seeding.
void StageEndlessRun();

// Every test runs the program on the headless screen.
class AppTest : public ::testing::Test {
 protected:
  AppTest();
  // Starts the program and waits until its first complete picture is shown.
  void StartProgram();
  // Closes the window with the close box and waits for the program to end; false when it did not.
  bool CloseProgram();
  void TearDown() override;

  bool Idle();    // label "Go", Moving lowered
  bool InRun();   // label "Stop", Moving raised
  // Waits until the worker has taken at least `steps` more steps; false on time-out.
  bool WaitForSteps(std::uint64_t steps);

  std::thread program_;
  std::atomic<bool> ended_{false};
  std::atomic<int> exitCode_{-1};
};

}  // namespace apptest
