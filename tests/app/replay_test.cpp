#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/host/GameHost.h"
#include "app/host/Replay.h"
#include "app/host/SimRunner.h"

namespace cueless {
namespace {

using nlohmann::json;

struct RecordedRun {
  std::vector<json> dumps;
  Replay recorded;
};

RecordedRun runScript(const std::string& text, unsigned seed, int fps, const Replay* replay = nullptr) {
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
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) run.dumps.push_back(json::parse(line));
  return run;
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
    std::stringstream file;
    writeReplay(first.recorded, file);
    std::string why;
    const auto replay = readReplay(file, why);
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
    std::stringstream file;
    writeReplay(first.recorded, file);
    std::string why;
    const auto replay = readReplay(file, why);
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
  r.frames = {f, f, f, ReplayFrame{}};
  r.events = {{0, "load UK8Ball"}, {4, "place PlayerBall 0 -0.9 -7.45"}};
  std::stringstream file;
  writeReplay(r, file);
  std::string why;
  const auto back = readReplay(file, why);
  ASSERT_TRUE(back) << why;
  ASSERT_EQ(back->frames.size(), 4u);
  const ReplayFrame& g = back->frames[2];
  EXPECT_EQ(g.horizontal, f.horizontal);
  EXPECT_EQ(g.vertical, f.vertical);
  EXPECT_EQ(g.acceleration, f.acceleration);
  EXPECT_EQ(g.held, f.held);
  EXPECT_EQ(g.orientation, f.orientation);
  ASSERT_EQ(g.touches.size(), 1u);
  EXPECT_EQ(g.touches[0].deltaPosition, f.touches[0].deltaPosition);
  EXPECT_TRUE(g.touches[0].overUi);
  ASSERT_EQ(back->events.size(), 2u);
  EXPECT_EQ(back->events[1].frame, 4);
  EXPECT_EQ(back->events[1].command, "place PlayerBall 0 -0.9 -7.45");
}

// A recording stops where a replay file stops being readable, so every recording plays back.
TEST(Replay, ARecordingStopsAtWhatAReplayMayHold) {
  InputState input;
  std::vector<Touch> many(70);
  for (int i = 0; i < 70; ++i) many[i].fingerId = i;
  input.setTouches(many);
  Replay r;
  ASSERT_TRUE(r.record(input));
  EXPECT_EQ(r.frames.back().touches.size(), 64u);
  r.recordedTouches = 10'000'000 - 1;
  EXPECT_FALSE(r.record(input));
  input.setTouches({});
  EXPECT_FALSE(r.record(input)) << "a full recording stays full";
  EXPECT_TRUE(r.full);
  EXPECT_EQ(r.frames.size(), 1u);
  std::stringstream file;
  writeReplay(r, file);
  std::string why;
  EXPECT_TRUE(readReplay(file, why)) << why;
}

TEST(Replay, RefusesADamagedOrForeignFileWithItsReason) {
  Replay r;
  r.frames.resize(3);
  std::ostringstream good;
  writeReplay(r, good);
  const std::string text = good.str();
  std::string flipped = text;
  flipped[flipped.find("f 0") + 2] = '1';
  std::string otherFormat = text;
  otherFormat.replace(0, 16, "cueless-replay 2");
  struct Case {
    std::string file, reason;
  };
  const Case cases[] = {
      {flipped, "checksum"},
      {text.substr(0, text.size() / 2), "checksum"},
      {otherFormat, "format 2, and this game reads format 1"},
      {"{\"scene\": \"UK8Ball\"}\n", "no replay"},
      {"", "no replay"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.file);
    std::string why;
    EXPECT_FALSE(readReplay(in, why)) << c.reason;
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

// Files whose checksum matches but whose lines hold what no recording can: each is refused with
// a reason, never taken as input the game would then run on, and never a cause of a crash.
TEST(Replay, RefusesValuesNoRecordingHoldsEvenWithAGoodChecksum) {
  const auto sealed = [](const std::string& body) {
    std::uint64_t h = 1469598103934665603ull;  // the file's FNV-1a
    for (unsigned char c : body) h = (h ^ c) * 1099511628211ull;
    return body + "end " + std::to_string(h) + "\n";
  };
  const std::string head = "cueless-replay 1\nseed 1\nfps 60\n";
  const std::string still = " 0 0 -1 3 1920 1080 ";
  std::string manyTouches = "f 0 0 0 0" + still + "64";
  for (int i = 0; i < 64; ++i) manyTouches += " " + std::to_string(i) + " 0 1 1 0 0 0";
  struct Case {
    std::string body, reason;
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
      {head + "frames 4294967295\n" + manyTouches + "\nr 4294967294\n", "more than a replay holds"},
      {head + "frames 10000000\n" + manyTouches + "\nr 9999999\n", "a repeat past its frames"},
  };
  for (const Case& c : cases) {
    std::istringstream in(sealed(c.body));
    std::string why;
    EXPECT_FALSE(readReplay(in, why)) << c.body;
    EXPECT_NE(why.find(c.reason), std::string::npos) << why << "\n" << c.body;
  }
}

}  // namespace
}  // namespace cueless
