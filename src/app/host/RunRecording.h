#pragma once
// The run's own recording, kept in memory from its first frame, so that the results screen can
// play the level again ("Watch again") or write it out as a replay file ("Save replay"). It holds
// what a fresh game needs to play the run back to the same state: the seed, the store, the run
// history and the advert counters as they were at the start, and every frame's input and time step.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "app/host/Replay.h"
#include "core/Input.h"
#include "core/PreferenceStore.h"

namespace cueless {

class GameHost;
struct HostOptions;

// The advert policy's counters, which outlive a scene: a replay starts them where the run did.
struct AdvertCounters {
  int levelLoads = 0;
  float sinceLastAd = 0;
  int adsWatched = 0;
  static AdvertCounters now();
  void restore() const;
};

// The name a saved run goes by: MODE-YYYY-MM-DD-HHMMSS.replay, the local time now ("Run" for no mode).
std::string replayFileName(std::string_view mode);

class RunRecording {
 public:
  // Taken before the run's first frame, from the host it plays on; its steps count
  // `ticksPerSecond` (Replay::ticksPerSecond).
  RunRecording(GameHost& host, unsigned seed, int fps, std::uint32_t ticksPerSecond);

  // This frame's input and step, before it runs; false once the recording is full. It keeps no
  // state's hash along the way, only the last one (replay()): the hash costs a frame's time.
  bool input(const InputState& input, std::uint32_t ticks);
  // What is recorded so far, for a scenario runner to record its frames and changes of the world
  // into as the window records its input.
  Replay& recorded() { return replay_; }
  // Before the first frame: the scene the run asked for after the menu ("" for none), and whether
  // the house adverts were ready, as the replay's scripted ones then are.
  void startsWith(const std::string& scene, bool adsReady);
  // The player looked away before the next frame: the game paused the level in play, from outside
  // its input.
  void lookedAway();
  // Marks the frame a level began on: "Watch again" starts showing there.
  void levelStarted() { levelStart_ = static_cast<long>(replay_.frames); }

  // The recording up to now, its final state the host's (or the one where it filled).
  Replay replay() const;
  long levelStart() const { return levelStart_; }
  // A host that plays the recording back from where the run started: headless, told it replays,
  // on a throwaway store and run history that start as the run's did.
  HostOptions replayHost() const;
  const AdvertCounters& startingCounters() const { return startingCounters_; }
  // The bytes the recording holds, its frames' touches among them.
  std::size_t bytes() const;

 private:
  GameHost& host_;
  Replay replay_;
  std::string startingHistory_;  // the run history file's text
  AdvertCounters startingCounters_;
  long levelStart_ = 0;
};

}  // namespace cueless
