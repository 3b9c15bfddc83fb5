/*
 * Collects what a fresh host needs to play a run again, by copying the seed, store, history text
 * and advert counters when it is built. Each frame's input then goes into the replay before the
 * frame runs, and looks away are stored as events at the index of the next frame. replay() and
 * replayHost() turn this into a recording and the options of a host to play it on; the counters
 * are statics of LevelManager and have to be restored apart.
 */
#include "app/host/RunRecording.h"

#include <ctime>
#include <fstream>
#include <iterator>

#include "app/host/GameHost.h"
#include "app/host/StateDump.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "engine/prefs/FileRunHistory.h"
#include "flow/LevelManager.h"

namespace cueless {

namespace {

// A file that cannot be opened gives an empty text, not an error.
std::string textOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::string replayFileName(std::string_view mode) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", std::localtime(&now));
  return (mode.empty() ? std::string("Run") : std::string(mode)) + "-" + stamp + ".replay";
}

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

void RunRecording::startsWith(const std::string& scene, bool adsReady) {
  // Events of one frame play in this order: the load is asked for first.
  if (!scene.empty()) replay_.events.push_back({0, "load " + scene});
  if (adsReady) replay_.events.push_back({0, "ads ready"});
}

void RunRecording::lookedAway() {
  // With 120 frames recorded the event gets index 120, so it plays after those and before the
  // next.
  if (!replay_.full) replay_.events.push_back({static_cast<long>(replay_.frames), "away"});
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
  // Capacity and not size, since the vectors grow in blocks.
  std::size_t bytes = replay_.runs.capacity() * sizeof(ReplayRun) +
                      replay_.steps.capacity() * sizeof(ReplayStep) +
                      replay_.checks.capacity() * sizeof(ReplayCheck);
  for (const ReplayRun& run : replay_.runs) bytes += run.frame.touches.capacity() * sizeof(Touch);
  for (const ReplayEvent& event : replay_.events) bytes += sizeof event + event.command.capacity();
  return bytes;
}

}  // namespace cueless
