#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "app/host/GameHost.h"
#include "app/host/RunRecording.h"
#include "app/host/SimRunner.h"
#include "app/host/StateDump.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "engine/prefs/FileRunHistory.h"
#include "flow/GameMode.h"

namespace cueless {
namespace {

namespace fs = std::filesystem;

// A level's scenario script as its first run plays it (tests/scenarios/levels), with the pause
// menu held open a second once the countdown is over, a look away from the window later (which
// pauses the level from outside the input), time after both for the finish to come at every frame
// rate, and then the results screen's Save replay and Watch again, as the player presses them.
std::string levelScript(std::string_view mode) {
  std::ifstream in("tests/scenarios/levels/" + std::string(mode) + ".sim");
  std::ostringstream out;
  int pauses = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("#watch ", 0) == 0) line = "frames " + line.substr(7);
    if (line.rfind("#[", 0) == 0) {
      const std::size_t close = line.find(']');
      const std::string runs = "," + line.substr(2, close - 2) + ",";
      line = runs.find(",base,") == std::string::npos ? "" : line.substr(close + 2);
    }
    out << line << '\n';
    if (line != "seconds 1.5" && line != "seconds 9") continue;
    if (pauses == 0) out << "tap togglePauseMenuButton\nseconds 1\ntap resumeButton\nframes 2\n";
    if (pauses == 1) out << "away\nseconds 0.5\ntap resumeButton\nframes 2\n";
    ++pauses;
  }
  EXPECT_GE(pauses, 2) << mode;
  out << "seconds 5\ntap saveReplayButton\nframes 2\ntap watchAgainButton\nframes 2\n";
  return out.str();
}

std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// How the run's frames last: fixed steps of 1/fps s, or a slow machine's measured frames in whole
// microseconds, about 1/fps s each and never two alike for long.
struct Timing {
  int fps = 60;
  bool jittered = false;
};

std::string nameOf(const Timing& t) {
  return std::to_string(t.fps) + (t.jittered ? " fps, jittered" : " fps");
}

// The window's side of the results screen's buttons: it only counts the presses.
class CountedReplays : public RunReplays {
 public:
  std::string watchAgain() override {
    ++watches;
    return "";
  }
  void saveReplay(Said said) override {
    ++saves;
    said("Saved");
  }
  int watches = 0, saves = 0;
};

class InstantReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("cueless-instant-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    prefs_ = folder_ / "prefs.json";
    history_ = FileRunHistory::besidePrefs(prefs_.string());
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The script played into the run's recording, on the store and history the files hold, from
  // the advert counters a process starts with, as the window's recording starts.
  Replay play(const std::string& text, Timing timing, long* levelStart = nullptr, bool window = false) {
    AdvertCounters{}.restore();
    HostOptions options;
    options.headless = !window;
    options.noAds = window;
    options.seed = 7;
    options.prefsPath = prefs_.string();
    GameHost host(options);
    CountedReplays replays;
    host.services().replays = &replays;
    std::istringstream in(text);
    const SimScript script = parseSimScript(in, host.loader().names(), host.loader().buildIndices());
    EXPECT_TRUE(script.errors.empty());
    std::ostringstream out, err;
    SimRunner runner(host, timing.fps, out, err);
    const std::uint32_t ticks = timing.jittered ? Replay::kMeasuredTicksPerSecond : timing.fps;
    RunRecording recording(host, options.seed, timing.fps, ticks);
    host.runtime().onSceneLoaded = [&](Scene&) { recording.levelStarted(); };
    runner.record(recording.recorded());
    if (timing.jittered) {
      const auto mean = static_cast<int>(Replay::kMeasuredTicksPerSecond / timing.fps);
      runner.timeFrames(ticks, [mean, random = std::minstd_rand(11)](long) mutable {
        return static_cast<std::uint32_t>(std::uniform_int_distribution<int>(mean / 2, mean * 2)(random));
      });
    }
    EXPECT_EQ(runner.run(script), 0) << err.str();
    EXPECT_EQ(replays.watches, 1);
    EXPECT_EQ(replays.saves, 1);
    replayHost_ = recording.replayHost();
    startingCounters_ = recording.startingCounters();
    if (levelStart) *levelStart = recording.levelStart();
    return recording.replay();
  }

  // The run played again on a host of its own, as "Watch again" plays it: 0 when it ends on the
  // run's state.
  int watch(const Replay& replay) {
    const AdvertCounters live = AdvertCounters::now();
    startingCounters_.restore();
    HostOptions options = replayHost_;
    options.prefsPath = prefs_.string();  // the player's own: a replay must leave it alone
    GameHost host(options);
    std::ostringstream out, err;
    SimRunner runner(host, replay.fps, out, err);
    const int code = runner.run(SimScript{}, &replay);
    EXPECT_EQ(code, 0) << err.str();
    live.restore();
    return code;
  }

  fs::path folder_, prefs_, history_;
  HostOptions replayHost_;
  AdvertCounters startingCounters_;
};

// Every level, with a pause and a look away in it, at three fixed frame rates and at each with a
// slow machine's varying frame time: the replay, from the store and history the run started on,
// ends on the run's state, and the records and runs the run kept in the meantime (erased here, so
// that any write of them would show) stay as they are, byte for byte.
TEST_F(InstantReplay, EndsOnTheRunsStateAndLeavesTheStoreAndHistoryAlone) {
  for (const GameMode* mode : levelGameModes()) {
    for (const Timing timing :
         {Timing{30}, Timing{60}, Timing{144}, Timing{30, true}, Timing{60, true}, Timing{144, true}}) {
      SCOPED_TRACE(std::string(mode->sceneName) + " at " + nameOf(timing));
      fs::remove(prefs_);
      fs::remove(history_);
      long levelStart = 0;
      const Replay run = play(levelScript(mode->sceneName), timing, &levelStart);
      EXPECT_GT(levelStart, 0);
      const bool oneTick =
          std::all_of(run.steps.begin(), run.steps.end(), [](auto& s) { return s.ticks == 1; });
      EXPECT_EQ(oneTick, !timing.jittered) << "a fixed step is one tick of 1/fps s";
      EXPECT_FALSE(FilePreferenceStore(prefs_.string()).entries().empty()) << "the run kept no records";
      EXPECT_FALSE(bytesOf(history_).empty()) << "the run kept no history";
      FilePreferenceStore erased(prefs_.string());
      erased.deleteAll();
      ASSERT_TRUE(erased.saveOrReport());
      std::ofstream(history_, std::ios::trunc) << "";
      const std::string prefsBefore = bytesOf(prefs_), historyBefore = bytesOf(history_);
      EXPECT_EQ(watch(run), 0);
      EXPECT_EQ(bytesOf(prefs_), prefsBefore);
      EXPECT_EQ(bytesOf(history_), historyBefore);
    }
  }
}

// A run on the window's own services (its sound device, the house adverts switched off, the
// player's store) plays back on the replay's headless ones to the same state.
TEST_F(InstantReplay, ARunOnTheWindowsServicesPlaysBackHeadless) {
  for (const std::string_view mode : {"UK8Ball", "RivalReds"}) {
    SCOPED_TRACE(mode);
    const Replay run = play(levelScript(mode), Timing{60, true}, nullptr, true);
    EXPECT_EQ(watch(run), 0);
  }
}

// A saved run is a replay file like any other: written and read back, it plays to its state on a
// fresh game, as `cueless --replay` plays it, its store starting as the player's did (here with
// the records of a level played before it).
TEST_F(InstantReplay, ASavedRunPlaysBackFromItsFile) {
  play(levelScript("UK8Ball"), Timing{60});
  ASSERT_FALSE(FilePreferenceStore(prefs_.string()).entries().empty());
  const Replay run = play(levelScript("UK8Ball"), Timing{60, true});
  EXPECT_FALSE(run.store.empty());
  const fs::path file = folder_ / "run.replay";
  ASSERT_EQ(writeReplayFile(file.string(), run), "");
  std::string why;
  const std::optional<Replay> read = readReplayFile(file.string(), why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(read->store, run.store);
  AdvertCounters{}.restore();  // a fresh process's
  HostOptions options;
  options.headless = true;
  options.seed = read->seed;
  options.startingPrefs = read->store;
  GameHost host(options);
  std::ostringstream out, err;
  SimRunner runner(host, read->fps, out, err);
  EXPECT_EQ(runner.run(SimScript{}, &*read), 0) << err.str();
}

// Ten minutes of a level the autopilot plays on a machine whose every frame lasts a little other
// than the one before: the recording stays under a megabyte in memory and in its file, and "Watch
// again" starts where the level did (the load asked in frame 31 takes effect at its end).
TEST_F(InstantReplay, TenMinutesOfALevelStayUnderAMegabyte) {
  constexpr std::size_t kMostBytes = 1'000'000;
  for (const int fps : {60, 144}) {
    SCOPED_TRACE(std::to_string(fps) + " fps");
    HostOptions options;
    options.headless = true;
    GameHost host(options);
    RunRecording recording(host, options.seed, fps, Replay::kMeasuredTicksPerSecond);
    host.runtime().onSceneLoaded = [&](Scene&) { recording.levelStarted(); };
    std::istringstream in("frames 30\nload UK8Ball\nautopilot on\nseconds 600\n");
    const SimScript script = parseSimScript(in, host.loader().names(), host.loader().buildIndices());
    std::ostringstream out, err;
    SimRunner runner(host, fps, out, err);
    runner.record(recording.recorded());
    const auto mean = static_cast<std::uint32_t>(Replay::kMeasuredTicksPerSecond / fps);
    runner.timeFrames(Replay::kMeasuredTicksPerSecond, [mean](long frame) { return mean - 3 + frame % 7; });
    ASSERT_EQ(runner.run(script), 0) << err.str();
    const Replay replay = recording.replay();
    EXPECT_GE(replay.frames, 600u * fps);
    EXPECT_GT(replay.runs.size(), 1'000u) << "the autopilot hardly moved";
    std::ostringstream file;
    writeReplay(replay, file);
    EXPECT_LT(recording.bytes(), kMostBytes);
    EXPECT_LT(file.str().size(), kMostBytes);
    std::printf("%d fps: %zu frames in %zu runs and %zu steps: %zu bytes in memory, %zu in the file\n", fps,
                replay.frames, replay.runs.size(), replay.steps.size(), recording.bytes(), file.str().size());
    EXPECT_EQ(recording.levelStart(), 31);
  }
}

}  // namespace
}  // namespace cueless
