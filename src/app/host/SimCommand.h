#pragma once
// `cueless sim [--seed N] [--fps F] [--prefs PATH] [--screen WxH] [--record FILE |
// --replay FILE] SCRIPT`: runs the game headless from a script, recording its input
// or after playing a recorded run back (a replay that is damaged or of another
// format exits 2). Exit 0 when it ran, 2 for a bad command
// line or script, 3 for a run-time error, 4 when it ran but a save of the
// preferences failed, 1 when the game itself failed.
namespace cueless {

int runSim(int argc, char** argv);

}  // namespace cueless
