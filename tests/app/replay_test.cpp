#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/host/GameHost.h"
#include "app/host/Replay.h"
#include "app/host/SimRunner.h"
#include "flow/LevelManager.h"

namespace cueless {
namespace {

using nlohmann::json;

struct RecordedRun {
  std::vector<json> dumps;
  Replay recorded;
};

// Each run starts as a process of its own would: with the level manager's counters that outlive
// a scene at their start.
RecordedRun runScript(const std::string& text, unsigned seed, int fps, const Replay* replay = nullptr) {
  LevelManager::levelLoadCount = 0;
  LevelManager::timeSinceLastAd = 0;
  LevelManager::adsWatchedThisPlay = 0;
  HostOptions options;
  options.headless = true;
  options.seed = seed;
  GameHost host(options);
  std::istringstream in(text);
  const SimScript script = parseSimScript(in, host.loader().names(), host.loader().buildIndices());
  EXPECT_TRUE(script.errors.empty());
  std::ostringstream out, err;
  SimRunner runner(host, fps, out, err);
  RecordedRun run;
  run.recorded.seed = seed;
  run.recorded.fps = fps;
  if (!replay) runner.record(run.recorded);
  EXPECT_EQ(runner.run(script, replay), 0) << err.str();
  runner.endRecording();
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) run.dumps.push_back(json::parse(line));
  return run;
}

// The header's lines up to its frames and the body after them, with the rest of the header and
// the end line a replay file holds.
std::string sealed(const std::string& text) {
  const std::size_t frames = text.find("\nframes ");
  const std::size_t at = frames == std::string::npos ? text.size() : text.find('\n', frames + 1) + 1;
  const std::string body = text.substr(std::min(at, text.size()));
  const std::string all =
      text.substr(0, at) + "final 0000000000000000\nbody " + std::to_string(body.size()) + "\n" + body;
  std::uint64_t h = 1469598103934665603ull;  // the file's FNV-1a
  for (unsigned char c : all) h = (h ^ c) * 1099511628211ull;
  char end[32];
  std::snprintf(end, sizeof end, "end %016llx\n", static_cast<unsigned long long>(h));
  return all + end;
}

std::string text(const Replay& r) {
  std::ostringstream out;
  writeReplay(r, out);
  return out.str();
}

// The frame a replay plays at `index`, its runs expanded.
const ReplayFrame& frameAt(const Replay& r, std::size_t index) {
  for (const ReplayRun& run : r.runs) {
    if (index < run.length) return run.frame;
    index -= run.length;
  }
  throw std::out_of_range("no such frame");
}

// The level manager's counters that outlive a scene live as long as the process, so they
// run on from the first run to the second here (each `cueless sim` is a process of its own).
json withoutStatics(json state) {
  state["LevelManager"].erase("levelLoadCount");
  state["LevelManager"].erase("timeSinceLastAd");
  return state;
}

// Keys, the autopilot, a world change (place) and a tilt, then the dump: played back from the
// file's text, the replay ends in the very same state, at each frame rate.
TEST(Replay, PlaysARecordedRunBackToTheSameState) {
  const std::string script = R"(load UK8Ball
seconds 9
place YellowBall#0 3.5 -0.9 -11
key w down
seconds 1
key w up
autopilot on
seconds 6
tilt 0 -0.5 -1
frames 3
dump
)";
  for (int fps : {30, 144}) {
    const RecordedRun first = runScript(script, 3, fps);
    std::string why;
    const auto replay = readReplay(text(first.recorded), why);
    ASSERT_TRUE(replay) << why;
    EXPECT_EQ(replay->fps, fps);
    const RecordedRun again = runScript("dump\n", replay->seed, replay->fps, &*replay);
    ASSERT_EQ(first.dumps.size(), 1u);
    ASSERT_EQ(again.dumps.size(), 1u);
    EXPECT_EQ(first.dumps[0]["frame"], again.dumps[0]["frame"]) << fps;
    EXPECT_EQ(first.dumps[0]["objects"], again.dumps[0]["objects"]) << fps;
    EXPECT_EQ(withoutStatics(first.dumps[0]["state"]), withoutStatics(again.dumps[0]["state"])) << fps;
  }
}

// Playbacks a frame rate: a few in `make test`; CUELESS_REPLAY_PLAYBACKS=100 for the full count.
int playbacks() {
  const char* asked = std::getenv("CUELESS_REPLAY_PLAYBACKS");
  const int n = asked ? std::atoi(asked) : 0;
  return n > 0 ? n : 3;
}

// The autopilot plays, the pause menu holds the game still a while (the resume button is
// only there to tap while it shows), then it plays on: every playback ends the same.
TEST(Replay, ReproducesARunWithAPauseEveryTime) {
  const std::string script = R"(load UK8Ball
autopilot on
seconds 4
tap togglePauseMenuButton
seconds 2
tap resumeButton
seconds 4
dump
)";
  const int times = playbacks();
  for (int fps : {30, 60, 144}) {
    const RecordedRun first = runScript(script, 5, fps);
    ASSERT_EQ(first.dumps.size(), 1u);
    std::string why;
    const auto replay = readReplay(text(first.recorded), why);
    ASSERT_TRUE(replay) << why;
    int same = 0;
    for (int i = 0; i < times; ++i) {
      const RecordedRun again = runScript("dump\n", replay->seed, replay->fps, &*replay);
      ASSERT_EQ(again.dumps.size(), 1u);
      same += first.dumps[0]["objects"] == again.dumps[0]["objects"] &&
              withoutStatics(first.dumps[0]["state"]) == withoutStatics(again.dumps[0]["state"]);
    }
    std::printf("%d of %d playbacks at %d fps reproduced the run\n", same, times, fps);
    EXPECT_EQ(same, times) << fps;
  }
}

// The file a game that kept no time steps (format 2) wrote for the same fixed-step run: no ticks
// in the header, no steps in the body, every frame 1/fps s.
std::string asFormatTwo(const std::string& three) {
  std::istringstream in(three);
  std::string head, body;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("cueless-replay ", 0) == 0) line = "cueless-replay 2";
    if (line.rfind("ticks ", 0) == 0 || line.rfind("d ", 0) == 0 || line.rfind("end ", 0) == 0) continue;
    if (line.rfind("body ", 0) == 0) continue;
    if (line.rfind("f ", 0) == 0) line.erase(line.rfind(' ', line.rfind(' ', line.rfind(' ') - 1) - 1));
    (head.find("\nfinal ") == std::string::npos ? head : body) += line + '\n';
  }
  const std::string all = head + "body " + std::to_string(body.size()) + "\n" + body;
  std::uint64_t h = 1469598103934665603ull;  // the file's FNV-1a
  for (unsigned char c : all) h = (h ^ c) * 1099511628211ull;
  char end[32];
  std::snprintf(end, sizeof end, "end %016llx\n", static_cast<unsigned long long>(h));
  return all + end;
}

// A format-2 file, from before the steps were kept, still plays to its state: its frames are 1/fps s.
TEST(Replay, AFileOfFormatTwoStillPlays) {
  for (int fps : {30, 60}) {
    const RecordedRun first = runScript("load UK8Ball\nautopilot on\nseconds 12\ndump\n", 4, fps);
    const std::string old = asFormatTwo(text(first.recorded));
    ASSERT_EQ(old.rfind("cueless-replay 2\n", 0), 0u);
    std::string why;
    const auto replay = readReplay(old, why);
    ASSERT_TRUE(replay) << why << "\n" << old.substr(0, 200);
    for (const ReplayStep& step : replay->steps) EXPECT_EQ(replay->seconds(step.ticks), 1.0 / fps);
    const RecordedRun again = runScript("dump\n", replay->seed, replay->fps, &*replay);
    EXPECT_EQ(first.dumps[0]["objects"], again.dumps[0]["objects"]) << fps;
  }
}

// A replay changed after it was recorded, and sealed again, no longer reaches the states it
// recorded: playback stops at the first checked frame that differs, or at its end, with exit 1.
TEST(Replay, AReplayThatLeavesItsRecordedStatesSaysWhereAndFails) {
  const RecordedRun first = runScript("load UK8Ball\nseconds 3\nkey w down\nseconds 1\n", 2, 60);
  const RecordedRun brief = runScript("load UK8Ball\nframes 30\n", 2, 60);
  struct Case {
    const char* what;
    const RecordedRun& run;
    std::function<void(Replay&)> change;
    std::string said;  // "" when it plays back
  };
  const Case cases[] = {
      {"as recorded", first, [](Replay&) {}, ""},
      {"another frame rate", first, [](Replay& r) { r.ticksPerSecond = 50; },
       "differs from its recording's by frame 60;"},
      {"another scene first", first, [](Replay& r) { r.events[0].command = "load US8Ball"; },
       "differs from its recording's by frame 60;"},
      {"a later input changed", first,
       [](Replay& r) {
         const unsigned escape = 1u << static_cast<int>(Key::Escape);
         r.runs.back().frame.held |= escape;  // the pause menu, over and over
         r.runs.back().frame.down |= escape;
       },
       "by frame 240 (it matched at frame 180)"},
      {"too short for a check", brief, [](Replay& r) { r.events[0].command = "load 9Ball"; },
       "it ends in another state than its recording's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Replay changed = c.run.recorded;
    c.change(changed);
    std::string why;
    const auto replay = readReplay(text(changed), why);
    ASSERT_TRUE(replay) << why;
    LevelManager::levelLoadCount = 0;
    LevelManager::timeSinceLastAd = 0;
    LevelManager::adsWatchedThisPlay = 0;
    HostOptions options;
    options.headless = true;
    options.seed = replay->seed;
    GameHost host(options);
    std::ostringstream out, err;
    SimRunner runner(host, replay->fps, out, err);
    EXPECT_EQ(runner.run(SimScript{}, &*replay), c.said.empty() ? 0 : 1) << err.str();
    EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
  }
}

TEST(Replay, KeepsEveryFloatAndTouchExactly) {
  Replay r;
  r.seed = 7;
  r.fps = 144;
  ReplayFrame f;
  f.horizontal = 0.1f;
  f.vertical = -1e-38f;
  f.held = 0x3ff;
  f.down = 1;
  f.acceleration = {0.333333343f, -0.0f, 3.4028235e38f};
  f.orientation = DeviceOrientation::FaceDown;
  f.screen = {1080, 1920};
  f.touches = {Touch{3, TouchPhase::Moved, {10.5f, 20.25f}, {0.1f, -0.2f}, true}};
  f.flags = ReplayFrame::kFromPad | ReplayFrame::kPadRemoved | ReplayFrame::kPointer;
  f.pointer = {12.5f, 700.125f};
  r.runs = {{f, 3}, {ReplayFrame{}, 1}};
  r.frames = 4;
  r.ticksPerSecond = Replay::kMeasuredTicksPerSecond;
  r.steps = {{6944, 2}, {1, 1}, {1'000'000, 1}};  // a window's measured frames, to the microsecond
  r.events = {{0, "load UK8Ball"}, {2, "pref set Sound int 0"}, {4, "place PlayerBall 0 -0.9 -7.45"}};
  r.checks = {{2, 0x0123456789abcdefull}, {4, ~0ull}};
  r.finalHash = 0xfedcba9876543210ull;
  r.store = {{"Best Time", 61.123457f}, {"100%\n", -7}, {"HighScoreUK8Ball", 2147483647}, {"tiny", 1e-45f}};
  std::string why;
  const auto back = readReplay(text(r), why);
  ASSERT_TRUE(back) << why;
  ASSERT_EQ(back->frames, 4u);
  EXPECT_EQ(text(*back), text(r));
  const ReplayFrame& g = frameAt(*back, 2);
  EXPECT_EQ(g.horizontal, f.horizontal);
  EXPECT_EQ(g.vertical, f.vertical);
  EXPECT_EQ(g.acceleration, f.acceleration);
  EXPECT_EQ(g.held, f.held);
  EXPECT_EQ(g.orientation, f.orientation);
  ASSERT_EQ(g.touches.size(), 1u);
  EXPECT_EQ(g.touches[0].deltaPosition, f.touches[0].deltaPosition);
  EXPECT_TRUE(g.touches[0].overUi);
  EXPECT_EQ(frameAt(*back, 3).touches.size(), 0u);
  InputState input;
  back->apply(g, input);
  EXPECT_FALSE(input.touchScreen());
  EXPECT_TRUE(input.fromPad());
  EXPECT_TRUE(input.padRemoved());
  EXPECT_EQ(input.pointer(), std::optional<Vec2>(f.pointer));
  back->apply(frameAt(*back, 3), input);
  EXPECT_TRUE(input.touchScreen());
  EXPECT_FALSE(input.pointer());
  ASSERT_EQ(back->events.size(), 3u);
  EXPECT_EQ(back->events[1].frame, 2);  // a run broken by the event between its frames
  EXPECT_EQ(back->events[2].frame, 4);
  EXPECT_EQ(back->events[2].command, "place PlayerBall 0 -0.9 -7.45");
  ASSERT_EQ(back->checks.size(), 2u);
  EXPECT_EQ(back->checks[1].hash, ~0ull);
  EXPECT_EQ(back->finalHash, r.finalHash);
  EXPECT_EQ(back->ticksPerSecond, r.ticksPerSecond);
  EXPECT_EQ(back->store, r.store);
  ASSERT_EQ(back->steps.size(), 3u);
  EXPECT_EQ(back->steps[0].length, 2u);
  EXPECT_EQ(back->seconds(back->steps[0].ticks), 6944 / 1e6);
}

// A recording stops where a replay file stops being readable, so every recording plays back.
TEST(Replay, ARecordingStopsAtWhatAReplayMayHold) {
  InputState input;
  std::vector<Touch> many(70);
  for (int i = 0; i < 70; ++i) many[i].fingerId = i;
  input.setTouches(many);
  Replay r;
  ASSERT_TRUE(r.record(input));
  EXPECT_EQ(r.runs.back().frame.touches.size(), 64u);
  r.recordedTouches = 10'000'000 - 1;
  EXPECT_FALSE(r.record(input));
  input.setTouches({});
  EXPECT_FALSE(r.record(input)) << "a full recording stays full";
  EXPECT_TRUE(r.full);
  EXPECT_EQ(r.frames, 1u);
  std::string why;
  EXPECT_TRUE(readReplay(text(r), why)) << why;
}

TEST(Replay, RefusesADamagedOrForeignFileWithItsReason) {
  Replay r;
  r.runs = {{ReplayFrame{}, 3}};
  r.addSteps(1, 3);
  r.frames = 3;
  const std::string good = text(r);
  std::string flipped = good;
  flipped[flipped.find("f 0") + 2] = '1';
  std::string otherFormat = good;
  otherFormat.replace(0, 16, "cueless-replay 1");
  std::string longer = good;
  longer.insert(longer.find("f 0"), "f 0 0 0 0 0 0 0 0 0 0 0\n");
  struct Case {
    std::string file, reason;
  };
  const Case cases[] = {
      {flipped, "checksum"},
      {good.substr(0, good.size() - 30), "bytes, and its header says"},
      {good.substr(0, good.size() / 2), "it is damaged (no "},  // cut in its header
      {good + "more", "bytes, and its header says"},
      {longer, "bytes, and its header says"},
      {otherFormat, "format 1, and this game reads formats 2 to 3 (record it again)"},
      {"{\"scene\": \"UK8Ball\"}\n", "no replay"},
      {"cueless-replay", "no replay"},
      {"", "no replay"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(readReplay(c.file, why)) << c.reason;
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

// Files whose checksum matches but whose lines hold what no recording can: each is refused with
// a reason, never taken as input the game would then run on, and never a cause of a crash.
TEST(Replay, RefusesValuesNoRecordingHoldsEvenWithAGoodChecksum) {
  const std::string head = "cueless-replay 2\nseed 1\nfps 60\n";
  const std::string timed = "cueless-replay 3\nseed 1\nfps 60\nticks 1000000\n";
  const std::string devices = " 1 0 0";  // a touch screen, no pad, no pointer
  const std::string still = " 0 0 -1 3 1920 1080 ";
  std::string manyTouches = "f 0 0 0 0" + still + "64";
  for (int i = 0; i < 64; ++i) manyTouches += " " + std::to_string(i) + " 0 1 1 0 0 0";
  struct Case {
    std::string body, reason;  // the header's lines to its frames, then the body
  };
  const Case cases[] = {
      {head + "frames 1\nf nan 0 0 0" + still + "0\n", "frame 1 does not read"},
      {head + "frames 1\nf 0 0 0 0 0 inf -1 3 1920 1080 0\n", "frame 1 does not read"},
      {head + "frames 1\nf 0 0 -1080 0" + still + "0\n", "frame 1 does not read"},  // a key bit wrapped
      {head + "frames 1\nf 0 0 " + std::to_string(1u << static_cast<int>(Key::Count)) + " 0" + still + "0\n",
       "frame 1 does not read"},  // a key the game lacks
      {head + "frames 1\nf 0 0 0 0" + still + "1 -1 0 10 20 0 0 0\n", "frame 1 does not read"},
      {head + "frames 1\nf 0 0 0 0" + still + "1 0 0 10 20 0 0 2\n", "frame 1 does not read"},
      {head + "frames 2\nf 0 0 0 0" + still + "0\nf 0 0 0 0" + still + "0\nf 0 0 0 0" + still + "0\n",
       "frame 3 does not read"},
      {head + "frames 2x\nf 0 0 0 0" + still + "0\nr 1\n", "no frames"},
      // A kilobyte that once asked for 256 GB: four billion copies of a frame of 64 touches.
      {head + "frames 4294967295\n" + manyTouches + "\nr 4294967294\n",
       "it asks for 4294967295 frames, and a replay holds at most 10000000 (46 hours at 60 fps)"},
      {head + "frames 10000001\n" + manyTouches + "\nr 10000000\n", "a replay holds at most 10000000"},
      {head + "frames 10000000\n" + manyTouches + "\nr 9999999\n", "a repeat past its frames"},
      {head + "frames 1\nf 0 0 0 0" + still + "0\nh 2 0\n", "a state's hash does not read"},
      {head + "frames 1\nh 1 0\nh 1 0\nf 0 0 0 0" + still + "0\n", "a state's hash does not read"},
      {head + "frames 1\nf 0 0 0 0" + still + "0\nh 1 x\n", "a state's hash does not read"},
      {head + "frames 1\nf 0 0 0 0" + still + "0\nd 1\n", "a time step does not read"},  // none in format 2
      {timed + "frames 1\nf 0 0 0 0" + still + "0" + devices + "\n", "time steps for 0 frames of 1"},
      {timed + "frames 2\nf 0 0 0 0" + still + "0" + devices + "\nr 1\nd 16667\n",
       "time steps for 1 frames of 2"},
      {timed + "frames 1\nf 0 0 0 0" + still + "0" + devices + "\nd 0\n", "a time step does not read"},
      {timed + "frames 1\nf 0 0 0 0" + still + "0" + devices + "\nd 1000001\n",
       "a time step does not read"},  // over 1 s
      {timed + "frames 1\nf 0 0 0 0" + still + "0" + devices + "\nd 5*2\n", "a time step does not read"},
      {timed + "frames 1\nf 0 0 0 0" + still + "0" + devices + "\nd 5*x\n", "a time step does not read"},
      {timed + "frames 1\nf 0 0 0 0" + still + "0" + devices + "\nd -5\n", "a time step does not read"},
      {"cueless-replay 3\nseed 1\nfps 60\nticks 0\nframes 0\n", "its ticks a second, 0,"},
      {timed + "frames 1\nf 0 0 0 0" + still + "0 16 0 0\nd 1\n", "frame 1 does not read"},  // a flag unknown
      {timed + "frames 1\nf 0 0 0 0" + still + "0 9 nan 0\nd 1\n", "frame 1 does not read"},
      {timed + "frames 1\nf 0 0 0 0" + still + "0\nd 1\n", "frame 1 does not read"},  // no devices
      {head + "frames 0\ns Sound int 1\n", "an entry of the store does not read"},    // none in format 2
      {timed + "frames 0\ns Sound int 1\ns Sound int 0\n", "an entry of the store does not read"},
      {timed + "frames 0\ns Sound%4 int 1\n", "an entry of the store does not read"},
      {timed + "frames 0\ns Sound%zz int 1\n", "an entry of the store does not read"},
      {timed + "frames 0\ns Sound int 1.5\n", "an entry of the store does not read"},
      {timed + "frames 0\ns Sound float nan\n", "an entry of the store does not read"},
      {timed + "frames 0\ns Sound text 1\n", "an entry of the store does not read"},
      {"cueless-replay 3\nseed 1\nfps 60\nframes 0\n", "no ticks"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(readReplay(sealed(c.body), why)) << c.body;
    EXPECT_NE(why.find(c.reason), std::string::npos) << why << "\n" << c.body;
  }
}

}  // namespace
}  // namespace cueless
