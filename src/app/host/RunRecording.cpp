#include "app/host/RunRecording.h"

#include <fstream>
#include <iterator>

#include "app/host/GameHost.h"
#include "app/host/StateDump.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "engine/prefs/FileRunHistory.h"
#include "flow/LevelManager.h"

namespace cueless {

namespace {

std::string textOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

AdvertCounters AdvertCounters::now() {
  return {LevelManager::levelLoadCount, LevelManager::timeSinceLastAd, LevelManager::adsWatchedThisPlay};
}

void AdvertCounters::restore() const {
  LevelManager::levelLoadCount = levelLoads;
  LevelManager::timeSinceLastAd = sinceLastAd;
  LevelManager::adsWatchedThisPlay = adsWatched;
}

RunRecording::RunRecording(GameHost& host, unsigned seed, int fps, std::uint32_t ticksPerSecond)
    : host_(host), startingHistory_(textOf(host.history().path())), startingCounters_(AdvertCounters::now()) {
  replay_.seed = seed;
  replay_.fps = fps;
  replay_.ticksPerSecond = ticksPerSecond;
  replay_.store = host.prefs().entries();
}

bool RunRecording::input(const InputState& input, std::uint32_t ticks) {
  if (replay_.record(input, ticks)) return true;
  // The state where it filled is the one a playback of it ends on.
  if (replay_.finalHash == 0) replay_.finalHash = stateHash(host_);
  return false;
}

Replay RunRecording::replay() const {
  Replay r = replay_;
  if (!r.full) r.finalHash = stateHash(host_);
  return r;
}

HostOptions RunRecording::replayHost() const {
  HostOptions options;
  options.headless = true;
  options.replaying = true;
  options.seed = replay_.seed;
  options.startingPrefs = replay_.store;
  options.startingHistory = startingHistory_;
  return options;
}

std::size_t RunRecording::bytes() const {
  std::size_t bytes = replay_.runs.capacity() * sizeof(ReplayRun) +
                      replay_.steps.capacity() * sizeof(ReplayStep) +
                      replay_.checks.capacity() * sizeof(ReplayCheck);
  for (const ReplayRun& run : replay_.runs) bytes += run.frame.touches.capacity() * sizeof(Touch);
  for (const ReplayEvent& event : replay_.events) bytes += sizeof event + event.command.capacity();
  return bytes;
}

}  // namespace cueless
