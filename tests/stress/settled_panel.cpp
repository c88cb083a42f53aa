// A goal is the only thing that changes the panel without test input: it is bracketed by the watch's counts.
#include "tests/stress/settled_panel.h"

#include <chrono>
#include <thread>

#include "app/window_handles.h"
#include "board/game_state.h"
#include "motion/run_control.h"
#include "motion/simulation_worker.h"
#include "platform/headless/headless.h"
#include "tests/app/app_harness.h"
#include "tests/stress/worker_watch.h"

namespace stresstest {

bool ReadSettledPanel(TPanel* panel) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    const std::uint64_t begun = GoalsBegun();
    if (GoalsPosted() != begun) {  // the title is changing or the click is about to be posted
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    // Everything posted so far, a goal's click included, is handled once the loop is quiet.
    if (!headless::WaitInputHandled()) return false;
    panel->label = apptest::TextOf(GoButton);
    panel->title = headless::Title();
    panel->speedText = apptest::TextOf(SpeedEdit);
    panel->resetEnabled = IsWindowEnabled(ResetButton) != FALSE;
    panel->speedEnabled = IsWindowEnabled(SpeedEdit) != FALSE;
    panel->visibleTicked = SendMessageA(VisibleCheck, BM_GETCHECK, 0, 0) == BST_CHECKED;
    panel->showMotion = ShowMotion.load();
    panel->moving = Moving.load();
    panel->minimized = headless::IsMinimized();
    panel->goals = begun;
    if (GoalsBegun() == begun) return true;
  }
  return false;
}

std::uint64_t StepsUnderLock() {
  StateGuard guard;
  return StepsTaken.load();
}

}  // namespace stresstest
