/*
 * Plays short text scripts through a headless GameHost and checks the exit code, the error text
 * and the JSON that comes out. A script is parsed against the scene names the host knows,
 * SimRunner plays it at 60 frames a second, and each line of output becomes one parsed dump. A
 * small probe scene records its input frame by frame, so a test can tell when a key or touch
 * arrived. Two tests build the host themselves, one to check its unread log and sounds, the other
 * to supply the runner's frame step.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/host/GameHost.h"
#include "app/host/SimRunner.h"
#include "core/FieldVisitor.h"
#include "core/PreferenceStore.h"
#include "core/Scene.h"
#include "core/Ui.h"
#include "engine/audio/RecordingAudioDevice.h"

namespace cueless {
namespace {

using nlohmann::json;

// Notes what the input looked like in each frame.
class InputProbe : public ComponentOf<InputProbe> {
 public:
  std::string_view typeName() const override { return "InputProbe"; }
  // The two counters add a bool per frame and so count frames, while horizontal is overwritten and
  // keeps just the latest value. Each frame adds one digit per touch and then a bar: a frame
  // without touches, one in phase 0 and one in phase 3 give "|0|3|".
  void onFrame() override {
    const InputState& in = services().input;
    spaceDowns += in.keyDown(Key::Space);
    spaceHeld += in.key(Key::Space);
    horizontal = in.axis(Axis::Horizontal);
    // The digit is the phase's enum value, so that value must stay within 0 to 9.
    for (const Touch& t : in.touches()) phases += "0123456789"[static_cast<int>(t.phase)];
    phases += '|';
  }
  // The names given here are the keys the tests read under state, InputProbe in a dump.
  void visitFields(FieldVisitor& out) const override {
    out.field("spaceDowns", spaceDowns);
    out.field("spaceHeld", spaceHeld);
    out.field("horizontal", horizontal);
    out.field("phases", phases);
  }
  int spaceDowns = 0, spaceHeld = 0;
  float horizontal = 0;
  std::string phases;
};

// Scripts address these objects by name. The disabled button exists but has to be refused by tap,
// and three options make 0 to 2 the valid dropdown indices.
void buildProbe(Scene& s) {
  s.create("probe").add<InputProbe>();
  SceneObject& canvas = s.create("canvas");
  canvas.setUi(std::make_unique<UiCanvas>());
  auto button = std::make_unique<UiButton>();
  button->rect.sizeDelta = {200, 100};
  s.create("button", &canvas).setUi(std::move(button));
  auto hidden = std::make_unique<UiButton>();
  hidden->enabled = false;
  s.create("hiddenButton", &canvas).setUi(std::move(hidden));
  auto choice = std::make_unique<UiDropdown>();
  choice->options = {"near", "middle", "far"};
  s.create("choice", &canvas).setUi(std::move(choice));
}

// What one run left behind: the runner's return code, one parsed value per output line in order,
// and the error text.
struct ScriptRun {
  int code = 0;
  std::vector<json> dumps;
  std::string err;
};

// Each call has a host of its own, so two runs share no scene or input. The before hook gets that
// host ahead of the script, which lets a test plant preferences.
ScriptRun runScript(const std::string& text, unsigned seed = 1,
                    const std::function<void(GameHost&)>& before = {}) {
  HostOptions options;
  options.headless = true;
  options.seed = seed;
  GameHost host(options);
  if (before) before(host);
  // Has to precede the names() call below, or the parser would not know the scene in "load Probe".
  host.loader().add({"Probe", -1, buildProbe});
  std::istringstream in(text);
  const SimScript script = parseSimScript(in, host.loader().names(), {0});
  // Not an ASSERT, because those need a function returning void; the script is therefore run even
  // after a parse error.
  EXPECT_TRUE(script.errors.empty());
  std::ostringstream out, err;
  SimRunner runner(host, 60, out, err);
  ScriptRun run;
  run.code = runner.run(script);
  run.err = err.str();
  std::istringstream lines(out.str());
  // json::parse throws on a line that is not complete JSON, so a dump broken over several lines
  // fails the test here.
  for (std::string line; std::getline(lines, line);) run.dumps.push_back(json::parse(line));
  return run;
}

TEST(SimRunner, DumpsTheDemoScene) {
  // The load itself takes 2 frames, so 28 more make frame 30, and 30 / 60 gives the 0.5 s expected
  // below.
  const ScriptRun run = runScript("load Demo\nframes 28\ndump\n");
  ASSERT_EQ(run.code, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 1u);
  const json& d = run.dumps[0];
  EXPECT_EQ(d["scene"], "Demo");
  EXPECT_EQ(d["frame"], 30);
  EXPECT_FLOAT_EQ(d["unscaledTime"].get<float>(), 0.5f);
  EXPECT_EQ(d["screenOrientation"], "landscape-left");
  int balls = 0;
  // Balls are told from other objects by a velocity array. The json is const here, where
  // operator[] needs the key to exist, so each object must carry "vel" even when it is no array.
  for (const json& o : d["objects"]) balls += o["vel"].is_array();
  EXPECT_EQ(balls, 16);
  EXPECT_TRUE(d["camera"]["pos"].is_array());
  EXPECT_EQ(d["ui"]["ballsCaughtText"]["text"], "Balls caught: 0");
  EXPECT_TRUE(d["state"].contains("DemoSpawner"));
}

TEST(SimRunner, SameScriptAndSeedGiveTheSameOutput) {
  const std::string script = "load Demo\nseconds 3\ndump\n";
  EXPECT_EQ(runScript(script, 4).dumps, runScript(script, 4).dumps);
}

// The first dump takes the sounds and log of the load; the next two see none.
TEST(SimRunner, ALabelledDumpIsTheSameDumpWithItsLabel) {
  const ScriptRun run = runScript("load Probe\ndump\ndump\ndump after-load\n");
  ASSERT_EQ(run.code, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 3u);
  EXPECT_FALSE(run.dumps[1].contains("label"));
  EXPECT_EQ(run.dumps[2]["label"], "after-load");
  json unlabelled = run.dumps[2];
  unlabelled.erase("label");
  // The comparison includes the frame number, so it also shows that a dump does not advance the
  // game.
  EXPECT_EQ(unlabelled, run.dumps[1]);
}

// Space is held through 3 frames but goes down in just the first. D is never released, so the axis
// is still positive at the dump. The tap runs no frames itself: its two phases fall in the first
// two of the 3 frames after it.
TEST(SimRunner, KeysGoDownOnceAndTapsLastTwoFrames) {
  const ScriptRun run = runScript(R"(load Probe
key space down
frames 3
key space up
key d down
frames 2
tap button
frames 3
dump
)");
  ASSERT_EQ(run.code, 0) << run.err;
  const json& probe = run.dumps[0]["state"]["InputProbe"];
  EXPECT_EQ(probe["spaceDowns"], 1);
  EXPECT_EQ(probe["spaceHeld"], 3);
  EXPECT_GT(probe["horizontal"].get<float>(), 0.0f);
  // Two frames of the load, 3 + 2 with no touch, then began, ended, nothing.
  EXPECT_EQ(probe["phases"], "||||||0|3||");
}

// Each script parses, since its second line is well formed, and fails when played: a missing
// object, a disabled button, a tag index too high, an option past the last, and a button used as a
// dropdown.
TEST(SimRunner, RunTimeErrorsNameTheLineAndExitThree) {
  const char* scripts[] = {"load Probe\ntap nothing\n", "load Probe\ntap hiddenButton\n",
                           "load Demo\nplace RedBall#99 0 0 0\n", "load Probe\ndropdown choice 3\n",
                           "load Probe\ndropdown button 0\n"};
  for (const char* script : scripts) {
    const ScriptRun run = runScript(script);
    EXPECT_EQ(run.code, 3) << script;
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(run.err.rfind("line 2: ", 0), 0u) << run.err;
  }
  EXPECT_NE(runScript("load Probe\ndropdown choice 3\n").err.find("'choice' has 3 options"),
            std::string::npos);
}

TEST(SimRunner, ADropdownTakesEachOfItsOptions) {
  // Covers the last and the first index of the three options.
  const ScriptRun run = runScript("load Probe\ndropdown choice 2\ndump\ndropdown choice 0\ndump\n");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.dumps[0]["ui"]["choice"]["value"], 2);
  EXPECT_EQ(run.dumps[1]["ui"]["choice"]["value"], 0);
}

// A store read from a file may hold any key; the dump stays one line of JSON.
TEST(SimRunner, AKeyThatIsNotUtf8StillDumps) {
  const ScriptRun run = runScript("dump\n", 1, [](GameHost& host) {
    // By default nlohmann::json throws when it serialises invalid UTF-8, so the stray byte must be
    // replaced for this dump to appear.
    host.services().prefs->setInt("Best\xff", 1);
    host.services().prefs->setInt("Sound", 1);
  });
  ASSERT_EQ(run.code, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0]["prefs"]["Sound"], 1);
  EXPECT_EQ(run.dumps[0]["prefs"]["Best\xef\xbf\xbd"], 1);  // U+FFFD in place of the stray byte
}

TEST(SimRunner, PrefsAndPlaceActOnTheGame) {
  // No frames run between place and dump, so the ball has not begun to fall and its position can
  // be compared exactly.
  const ScriptRun run = runScript(R"(load Demo
pref set Sound int 1
pref set BestTimeIce float 0.1
place DemoBall3 0 4 0
dump
)");
  ASSERT_EQ(run.code, 0) << run.err;
  const json& d = run.dumps[0];
  EXPECT_EQ(d["prefs"]["Sound"], 1);
  // Compared as text because 0.1f widened to double would print as 0.10000000149011612.
  EXPECT_EQ(d["prefs"]["BestTimeIce"].dump(), "0.1");
  for (const json& o : d["objects"]) {
    if (o["name"] == "DemoBall3") {
      EXPECT_EQ(o["pos"], json::parse("[0,4,0]"));
    }
  }
}

// Nothing falls for ever: a ball beyond the room or under its floor comes back
// as a ball off the table, with its foul.
TEST(SimRunner, ABallOutsideTheRoomIsHandledLikeOneOffTheTable) {
  // The red ball is put at table height but far to the side, the player ball far below the floor.
  // The foul count carries over, hence 1 and then 2.
  const ScriptRun run = runScript(R"(load UK8Ball
seconds 9
place RedBall1 400 -0.9 400
seconds 12
dump
place PlayerBall 0 -60 0
seconds 4
dump
)");
  ASSERT_EQ(run.code, 0) << run.err;
  const json& red = run.dumps[0];
  EXPECT_EQ(red["state"]["ScoreManager"]["foulCount"], 1);
  EXPECT_EQ(red["state"]["ScoreManager"]["score"], -5);
  const json& player = run.dumps[1];
  EXPECT_EQ(player["state"]["ScoreManager"]["foulCount"], 2);
  for (const json& o : player["objects"]) {
    if (o["name"] == "RedBall1" || o["name"] == "PlayerBall") {
      EXPECT_NEAR(o["pos"][1].get<double>(), -0.9, 0.05) << o["name"];  // back on the bed
    }
  }
}

// Beyond the world-bounds zone, at any distance, a ball is returned at once: none falls past
// it, hangs far above, or sits where the physics cannot reach.
TEST(SimRunner, ABallAnyDistanceOutsideTheRoomIsReturned) {
  // The last two places are finite floats whose squares overflow to infinity, so a plain squared
  // distance would not be finite for them.
  const char* const places[] = {"10000 -0.9 0",    "0 10000000 0",   "0 -1000000 0",
                                "-6000 5000 6000", "3e38 3e38 3e38", "-3e38 -3e38 -3e38"};
  for (const char* place : places) {
    for (const char* ball : {"PlayerBall", "RedBall1"}) {
      SCOPED_TRACE(std::string(ball) + " at " + place);
      const ScriptRun run = runScript(std::string("load UK8Ball\nseconds 9\nplace ") + ball + " " + place +
                                      "\nseconds 3\ndump\n");
      ASSERT_EQ(run.code, 0) << run.err;
      const json& dump = run.dumps[0];
      // Exactly one foul: the returned ball must not be judged a second time.
      EXPECT_EQ(dump["state"]["ScoreManager"]["foulCount"], 1);
      for (const json& o : dump["objects"]) {
        if (o["name"] != ball) continue;
        EXPECT_NEAR(o["pos"][1].get<double>(), -0.9, 0.05) << "back on the bed";
      }
    }
  }
}

// Log lines and sounds nobody takes are kept to a bound, and a run that never dumps lets them go.
TEST(GameHost, LogLinesNobodyTakesKeepOnlyTheLatest) {
  HostOptions options;
  options.headless = true;
  GameHost host(options);
  const std::size_t extra = 2;
  for (std::size_t i = 0; i < GameHost::kMostLogLines + extra; ++i)
    host.services().log->write(std::to_string(i));
  const std::vector<std::string> kept = host.takeLog();
  ASSERT_EQ(kept.size(), GameHost::kMostLogLines);
  EXPECT_EQ(kept.front(), std::to_string(extra));
  EXPECT_EQ(kept.back(), std::to_string(GameHost::kMostLogLines + extra - 1));

  // A sound source needs an owner, so a scene must be loaded before one is created.
  ASSERT_TRUE(host.runtime().loadNow(0));
  const SoundClip click{"click", 44100, std::vector<short>(44, 100)};
  auto source = host.recordingAudio()->createSource(*host.runtime().scene()->objects().front(), {&click});
  source->playOneShot(click);
  host.services().log->write("a line");
  host.dropUnread();
  EXPECT_TRUE(host.takeLog().empty());
  EXPECT_TRUE(host.recordingAudio()->takeRecords().empty());
}

// A windowed host draws each frame too: the runner hands it every frame once
// the script's input is in, and moves the game no further itself.
TEST(SimRunner, AnInjectedStepRunsEachFrameOnce) {
  HostOptions options;
  options.headless = true;
  GameHost host(options);
  host.loader().add({"Probe", -1, buildProbe});
  std::istringstream in("load Probe\nkey space down\nframes 3\nseconds 0.05\n");
  const SimScript script = parseSimScript(in, {"Probe"}, {0});
  ASSERT_TRUE(script.errors.empty());
  int steps = 0, heldInStep = 0;
  std::ostringstream out, err;
  // The injected step must call update and endFrame itself. If the runner did so too, the probe
  // would count more held frames than the step does.
  SimRunner runner(host, 60, out, err, [&](double delta) {
    ++steps;
    heldInStep += host.services().input.key(Key::Space);
    EXPECT_EQ(delta, 1.0 / 60);
    host.runtime().update(delta);
    host.runtime().endFrame();
  });
  ASSERT_EQ(runner.run(script), 0) << err.str();
  runner.runFrames(4);  // the key stays held after the script
  // Load 2, frames 3, 0.05 s at 60 a second 3, runFrames 4. The key goes down after the load,
  // which leaves 10 held frames.
  EXPECT_EQ(steps, 2 + 3 + 3 + 4);
  EXPECT_EQ(heldInStep, 10);
  EXPECT_EQ(host.runtime().scene()->find("probe")->get<InputProbe>()->spaceHeld, 10);
}

}  // namespace
}  // namespace cueless
