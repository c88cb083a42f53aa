// Helpers for board and motion tests: a stepping stand-in clock, layouts written as text, slide reachability.
#pragma once

#include <array>
#include <cstdint>
#include <queue>
#include <set>
#include <string>

#include "board/game_state.h"
#include "board/random.h"

// A clock that ticks by one on every read, so each NewGame is seeded differently but reproducibly.
inline std::uint64_t TestClockNow = 0;
inline std::uint64_t TestClockRead() { return TestClockNow++; }

class TTestClock {
 public:
  explicit TTestClock(std::uint64_t start) {
    TestClockNow = start;
    SetRandomClock(TestClockRead);
  }
  ~TTestClock() { SetRandomClock(nullptr); }
  TTestClock(const TTestClock&) = delete;
  TTestClock& operator=(const TTestClock&) = delete;
};

using TLayout = std::array<std::uint8_t, 6>;  // cells 1..6 in reading order, 0 for the gap

// "1 2 3 / 4 5 _" -> {1,2,3,4,5,0}; digits and '_' count, everything else is spacing.
inline TLayout ParseLayout(const std::string& text) {
  TLayout layout{};
  std::size_t i = 0;
  for (char c : text) {
    if (c == '_') layout.at(i++) = 0;
    else if (c >= '0' && c <= '9') layout.at(i++) = static_cast<std::uint8_t>(c - '0');
  }
  return layout;
}

inline void SetBoard(const TLayout& layout) {
  for (int cell = 0; cell < 6; ++cell) Board[cell / 3][cell % 3] = layout[cell];
}

inline TLayout BoardLayout() {
  TLayout layout{};
  for (int cell = 0; cell < 6; ++cell) layout[cell] = Board[cell / 3][cell % 3];
  return layout;
}

// Every layout that sliding tiles into the gap can reach from 1 2 3 / 4 5 _ (breadth-first search).
inline std::set<TLayout> LayoutsReachableFromGoal() {
  std::set<TLayout> seen{{1, 2, 3, 4, 5, 0}};
  std::queue<TLayout> open;
  open.push({1, 2, 3, 4, 5, 0});
  while (!open.empty()) {
    const TLayout layout = open.front();
    open.pop();
    int gap = 0;
    while (layout[gap] != 0) ++gap;
    const int row = gap / 3, col = gap % 3;
    const int moves[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& m : moves) {
      const int r = row + m[0], c = col + m[1];
      if (r < 0 || r > 1 || c < 0 || c > 2) continue;
      TLayout next = layout;
      std::swap(next[gap], next[r * 3 + c]);
      if (seen.insert(next).second) open.push(next);
    }
  }
  return seen;
}
