#pragma once
// `cueless demo [--modes LIST] [--seeds N] [--seconds S]`: plays each mode
// headless with the autopilot, one line per run as it ends, then a summary and
// the table of docs/AUTOPILOT.md (scripts/autopilot-table.sh copies it there).
// Exit 0 when every run cleared its level, 1 when one did not, 2 for a bad
// command line.
#include <string>
#include <vector>

namespace cueless {

struct DemoResult {
  std::string mode;  // the scene name
  unsigned seed = 1;
  bool cleared = false;
  float seconds = 0;  // game time: the level's clear time, or how long it was played
  // As the results show them; a run not cleared: the tallies when its time ran out.
  int shots = 0, fouls = 0, finalScore = 0;
  std::string medal;  // "gold", "silver", "bronze" or "no medal"
  int ballsLeft = 0;  // balls still to pot when not cleared
  double wallSeconds = 0;
};

// "UK8Ball seed 1: cleared in 312.4 s, 41 shots, 2 fouls, final 388, gold (0.9 s wall)"
// or "9Ball seed 2: not cleared after 600 s, 5 balls left, 12 fouls, score 40 (3.1 s wall)".
std::string demoLine(const DemoResult& r);

// The summary table's first line for runs of seeds 1 to `seeds`.
std::string demoTableHeader(int seeds);
// The table of docs/AUTOPILOT.md, a row per mode in the order of the runs (each mode's
// runs of seeds 1 to `seeds`), then the line naming the runs left uncleared.
std::string demoTable(const std::vector<DemoResult>& runs, int seeds);

// Plays one mode from its load until it is cleared or `limitSeconds` of game time have gone.
DemoResult playDemo(const std::string& sceneName, unsigned seed, float limitSeconds, int fps);

int runDemo(int argc, char** argv);

}  // namespace cueless
