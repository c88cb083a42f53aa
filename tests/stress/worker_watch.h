// Watching the running program's worker from a test: every picture it composes, and every goal it reaches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/app/app_harness.h"

namespace stresstest {

// Frame pixels of the field: columns 100..220, rows 100..180.
constexpr int FieldLeft = 100, FieldTop = 100, FieldWidth = 121, FieldHeight = 81;
using TField = std::vector<std::uint32_t>;  // FieldWidth * FieldHeight pixels, row after row

// Replaces the worker's hooks with watching ones. Call once, after the program has shown its first picture
// and before the first run. From then on every DrawField of the worker is checked, with the state lock
// held, in two ways:
// - the field it composed into FrameBitmap is exactly the field drawn from the tile positions it read;
// - those positions are the ones a replay of StepMotion reaches from the worker's previous picture in
//   exactly the number of steps the worker counted in between (whenever both pictures belong to the same
//   run, i.e. the speeds were not drawn anew, and the gap is short enough to replay).
// A positive check of both means the picture shows the tiles after a whole number of whole steps.
void WatchWorker();

struct TWatchReport {
  long draws = 0;             // worker DrawFields seen
  long picturesChecked = 0;   // of them, compared pixel for pixel (not while minimised or closing)
  long replays = 0;           // of them, confirmed by a replay of the steps since the previous one
  std::uint64_t replayedSteps = 0;
  long replaysSkipped = 0;    // same run, but too many steps since the previous picture to replay
  std::string failure;        // the first thing found wrong, "" when nothing was
};
TWatchReport WatchReport();  // takes the state lock

// Goals the worker has begun (title about to change) and finished (click posted). Equal when no goal is in
// progress.
std::uint64_t GoalsBegun();
std::uint64_t GoalsPosted();

// The field DrawField composes from these positions: black, then tiles 1..5 at their rounded positions.
TField ExpectedField(const apptest::TTileSnapshot& tiles);
// The field as the client area shows it now.
TField ShownField();
std::uint64_t FieldHash(const TField& field);

// Hashes of fields the program is known to have composed: every worker picture (kept by the watch) and any
// the test adds after checking it against positions read under the lock. Bounded; the oldest go first.
void RememberField(std::uint64_t hash);
bool FieldKnown(std::uint64_t hash);

}  // namespace stresstest
