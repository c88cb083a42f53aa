// Reading the panel, the title and the run flags as one consistent picture while the program runs on.
#pragma once

#include <cstdint>
#include <string>

namespace stresstest {

struct TPanel {
  std::string label;   // of the Go/Stop button
  std::string title;   // of the main window
  std::string speedText;
  bool resetEnabled = false;
  bool speedEnabled = false;
  bool visibleTicked = false;
  bool showMotion = false;
  bool moving = false;
  bool minimized = false;
  std::uint64_t goals = 0;  // goals the worker had begun when the panel was read
};

// Waits until the window's thread has handled everything queued and no goal is in progress, then reads the
// panel; reads again when a goal began meanwhile. Call only while no other test input is being injected.
// False when the program never settled within a few seconds.
bool ReadSettledPanel(TPanel* panel);

// The worker's step count, read with the state lock held: while no run is active it stands still.
std::uint64_t StepsUnderLock();

}  // namespace stresstest
