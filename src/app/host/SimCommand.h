#pragma once
// `cueless sim [--seed N] [--fps F] [--prefs PATH] [--screen WxH] SCRIPT`: runs
// the game headless from a script. Exit 0 when it ran, 2 for a bad command
// line or script, 3 for a run-time error, 4 when it ran but a save of the
// preferences failed, 1 when the game itself failed.
namespace cueless {

int runSim(int argc, char** argv);

}  // namespace cueless
