#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/autopilot/JumpFlight.h"
#include "app/autopilot/ShotChooser.h"
#include "app/host/DemoCommand.h"
#include "app/host/GameHost.h"
#include "app/host/SimRunner.h"
#include "flow/GameMode.h"

namespace cueless {
namespace {

using nlohmann::json;

constexpr float kRadius = 0.28575f;
const std::vector<Vec2> kPockets{{-5.1f, -12.5f}, {5.1f, -12.5f}, {-5.2f, -2.375f},
                                 {5.2f, -2.375f}, {-5.1f, 7.75f}, {5.1f, 7.75f}};

TableView table(Vec2 player, std::vector<Vec2> targets, std::vector<Vec2> others = {}) {
  TableView v;
  v.player = player;
  v.targets = std::move(targets);
  v.others = std::move(others);
  v.pockets = kPockets;
  v.ballRadius = kRadius;
  return v;
}

TEST(ShotChooser, AimsABallBesideAPocketIntoItFromTheGhostPosition) {
  const auto shot = chooseShot(table({3, 5}, {{4.6f, 7.25f}, {-2, -6}}));
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->target, 0);
  EXPECT_EQ(shot->pocket, 5);
  const Vec2 aim = glm::normalize(kPockets[5] - Vec2(4.6f, 7.25f));
  EXPECT_NEAR(glm::length(shot->ghost - (Vec2(4.6f, 7.25f) - aim * 2.0f * kRadius)), 0, 1e-4f);
}

TEST(ShotChooser, NeverPlaysALineThatAnotherBallBlocks) {
  struct Case {
    const char* what;
    Vec2 player, target, blocker;
  };
  const Case cases[] = {
      {"a ball in the jaws of the pocket", {3.54f, 6.19f}, {4.6f, 7.25f}, {4.85f, 7.5f}},
      {"a ball halfway to the pocket", {2.49f, 0.59f}, {3, 2}, {4.05f, 4.875f}},
  };
  for (const Case& c : cases) {
    const auto open = chooseShot(table(c.player, {c.target}));
    ASSERT_TRUE(open) << c.what;
    EXPECT_EQ(open->pocket, 5) << c.what << ": the pot it would play with the line clear";
    const auto blocked = chooseShot(table(c.player, {c.target}, {c.blocker}));
    if (blocked) {
      EXPECT_NE(blocked->pocket, 5) << c.what;
    }
  }
  // Every pocket walled off: no pot at all rather than a blocked one.
  std::vector<Vec2> wall;
  for (Vec2 p : kPockets) wall.push_back(glm::mix(Vec2(0, -2.375f), p, 0.5f));
  EXPECT_FALSE(chooseShot(table({3, 5}, {{0, -2.375f}}, wall)));
  // A pot that is banned is left for another.
  const auto other = chooseShot(table({3, 5}, {{4.6f, 7.25f}}), {{0, 5}});
  ASSERT_TRUE(other);
  EXPECT_NE(other->pocket, 5);
}

// The player's jump as the level data gives it: 5.2 units/s up, gravity and the drag's slowing.
const JumpFlight kJump(5.2f, 10.81f, kRadius);

// The ball that is on, with its pot into the foot right pocket; a ball on the run-in to its ghost
// (1.35 behind), and one on each of its other pocket lines.
const Vec2 kOn{2.0f, 6.0f};
const Vec2 kOnRunIn{0.327f, 5.055f};
const std::vector<Vec2> kOtherLinesBlocked{
    {1.283f, 4.133f}, {2.413f, 3.534f}, {-0.608f, 2.968f}, {2.535f, 4.599f}, {0.058f, 6.479f}};

TEST(ShotChooser, JumpsTheOneBallOnTheOnlyRunIn) {
  std::vector<Vec2> others = kOtherLinesBlocked;
  others.push_back(kOnRunIn);
  TableView view = table({-2, 0}, {kOn}, others);
  const auto detour = chooseShot(view);
  ASSERT_TRUE(detour) << "without a jump: a detour";
  EXPECT_TRUE(detour->pathBlocked);
  EXPECT_FALSE(detour->jumpOver);
  view.jump = kJump;
  const auto shot = chooseShot(view);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->pocket, 5);
  ASSERT_TRUE(shot->jumpOver);
  EXPECT_EQ(*shot->jumpOver, kOnRunIn);
  EXPECT_GE(shot->jumpSpeed, kJump.slowestSpeed());
  // Down before the ghost: the jumped ball is further behind it than the flight carries on.
  const float behindGhost = glm::dot(shot->ghost - kOnRunIn, shot->aim);
  EXPECT_LT(kJump.landingPast(shot->jumpSpeed), behindGhost);
  // A clear pot is played before any jump.
  TableView withClearPot = view;
  withClearPot.targets.push_back({-4.2f, 6.9f});
  const auto clearPot = chooseShot(withClearPot);
  ASSERT_TRUE(clearPot);
  EXPECT_FALSE(clearPot->jumpOver);
  EXPECT_EQ(clearPot->target, 1);
  // Too close behind the ghost to come down before it, or another ball on the jump's run-up: a detour.
  const Vec2 aim = shot->aim;
  for (const std::vector<Vec2>& onRunIn :
       {std::vector<Vec2>{shot->ghost - aim * 0.8f}, {kOnRunIn, kOnRunIn - aim * 0.6f}}) {
    TableView blocked = view;
    blocked.others = kOtherLinesBlocked;
    blocked.others.insert(blocked.others.end(), onRunIn.begin(), onRunIn.end());
    const auto noJump = chooseShot(blocked);
    ASSERT_TRUE(noJump);
    EXPECT_FALSE(noJump->jumpOver);
  }
}

TEST(JumpFlight, TakesOffSoTheTopOfTheFlightIsOverTheBall) {
  EXPECT_FALSE(JumpFlight(2.0f, 9.81f, kRadius).clears()) << "too weak to lift it a diameter";
  for (float speed : {2.0f, 3.0f}) {
    EXPECT_NEAR(kJump.takeOff(speed), speed * 5.2f / 10.81f, 1e-4f);
    EXPECT_LT(kJump.latestTakeOff(speed), kJump.takeOff(speed));
  }
  EXPECT_GT(kJump.slowestSpeed(), 1.0f);
  EXPECT_LT(kJump.slowestSpeed(), 2.5f);
}

// Runs a level's script and returns its dumps.
std::vector<json> runLevel(const std::string& text, int fps = 60) {
  HostOptions options;
  options.headless = true;
  GameHost host(options);
  std::istringstream in(text);
  const SimScript script = parseSimScript(in, host.loader().names(), host.loader().buildIndices());
  EXPECT_TRUE(script.errors.empty());
  std::ostringstream out, err;
  SimRunner runner(host, fps, out, err);
  EXPECT_EQ(runner.run(script), 0) << err.str();
  std::vector<json> dumps;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) dumps.push_back(json::parse(line));
  return dumps;
}

Vec2 flatPosition(const json& dump, const std::string& name) {
  for (const json& o : dump["objects"])
    if (o["name"] == name) return {o["pos"][0].get<float>(), o["pos"][2].get<float>()};
  return Vec2(1e9f);
}

float nearestYellow(const json& dump) {
  const Vec2 player = flatPosition(dump, "PlayerBall");
  float best = 1e9f;
  for (const json& o : dump["objects"])
    if (o["tag"] == "YellowBall")
      best = std::min(best, glm::length(Vec2(o["pos"][0].get<float>(), o["pos"][2].get<float>()) - player));
  return best;
}

TEST(Autopilot, HeadsForAYellowOnceOn) {
  const auto dumps =
      runLevel("load UK8Ball\nseconds 9\ndump\nseconds 1\ndump\nautopilot on\nseconds 1\ndump\n");
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_NEAR(nearestYellow(dumps[1]), nearestYellow(dumps[0]), 1e-3f) << "nothing moves it while it is off";
  EXPECT_LT(nearestYellow(dumps[2]), nearestYellow(dumps[1]) - 1.0f);
}

TEST(Autopilot, PotsAYellowOneStepFromAPocket) {
  // The yellow near the head right pocket, the player's ball behind it on the pocket line.
  const auto dumps = runLevel(R"(load UK8Ball
seconds 9
place YellowBall#0 3.5 -0.9 -11
place PlayerBall 2.0 -0.9 -9.6
frames 1
dump
autopilot on
seconds 4
dump
)");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0]["state"]["ScoreManager"]["ballsLeft"], 7);
  EXPECT_EQ(dumps[1]["state"]["ScoreManager"]["ballsLeft"], 6);
  EXPECT_EQ(dumps[1]["state"]["ScoreManager"]["foulCount"], 0);
}

// 9 Ball after a gentle break off the 1: the table to place a fixture on.
const char* const kAfterGentleBreak = R"(load 9Ball
seconds 9
place US1Ball#0 0 -0.9 -5
place PlayerBall 0 -0.9 -5.7
velocity PlayerBall 0 0 1
seconds 1
)";

std::string placeLine(const std::string& what, Vec2 at) {
  return "place " + what + " " + std::to_string(at.x) + " -0.9 " + std::to_string(at.y) + "\n";
}

TEST(Autopilot, LetsAStraightPotDropWithoutFollowingItIn) {
  // The 1 a short way from a pocket, the player's ball on the pocket line behind it: driven
  // through, it used to follow the 1 in.
  struct Case {
    const char* what;
    Vec2 on, player;
  };
  const Case cases[] = {
      {"foot right corner", {3.8f, 7.0f}, {1.635f, 5.75f}},
      {"right side pocket", {3.9f, -2.375f}, {1.5f, -2.375f}},
  };
  for (const Case& c : cases) {
    const auto dumps =
        runLevel(kAfterGentleBreak + placeLine("US1Ball#0", c.on) + placeLine("PlayerBall", c.player) +
                 "frames 1\nautopilot on\nseconds 4\ndump\n");
    ASSERT_EQ(dumps.size(), 1u) << c.what;
    EXPECT_EQ(dumps[0]["state"]["ScoreManager"]["ballsLeft"], 7) << c.what << ": the 1 is potted";
    EXPECT_EQ(dumps[0]["state"]["ScoreManager"]["foulCount"], 0) << c.what << ": the player's ball stays up";
  }
}

Vec2 flatPositionOfTag(const json& dump, const std::string& tag) {
  for (const json& o : dump["objects"])
    if (o["tag"] == tag) return {o["pos"][0].get<float>(), o["pos"][2].get<float>()};
  return Vec2(1e9f);
}

TEST(Autopilot, JumpsABallOnTheOnlyLineAndPotsTheBallThatIsOn) {
  // The chooser test's table after a gentle break: a ball on the only run-in.
  std::string script = kAfterGentleBreak;
  const char* others[] = {"US3Ball#0", "US4Ball#0", "US5Ball#0", "US6Ball#0", "US7Ball#0"};
  auto place = [&script](const std::string& what, Vec2 at) { script += placeLine(what, at); };
  place("US1Ball#0", kOn);
  place("US2Ball#0", kOnRunIn);
  for (std::size_t i = 0; i < kOtherLinesBlocked.size(); ++i) place(others[i], kOtherLinesBlocked[i]);
  place("US8Ball#0", {-3, -10});
  place("US9Ball#0", {3, -10});
  place("PlayerBall", {-2, 0});
  script += "frames 1\ndump\nautopilot on\nseconds 6\ndump\n";
  // At 144 fps some frames have no physics step, and a jump key pressed in one of them is lost.
  for (int fps : {30, 60, 144}) {
    const auto dumps = runLevel(script, fps);
    ASSERT_EQ(dumps.size(), 2u) << fps << " fps";
    EXPECT_EQ(dumps[0]["state"]["ScoreManager"]["foulCount"], 0) << fps << " fps";
    EXPECT_EQ(dumps[1]["state"]["ScoreManager"]["ballsLeft"], 7) << fps << " fps: the 1 is potted";
    EXPECT_EQ(dumps[1]["state"]["ScoreManager"]["foulCount"], 0) << fps << " fps";
    EXPECT_NEAR(glm::length(flatPositionOfTag(dumps[1], "US2Ball") - kOnRunIn), 0, 1e-3f)
        << fps << " fps: the jumped ball is never touched";
  }
}

// Rival Reds after a gentle break, six reds at the foot, the player's ball at rest at the head.
const char* const kRivalRedsAtTheHead = R"(load RivalReds
seconds 9
place YellowBall#0 0 -0.9 -5
place PlayerBall 0 -0.9 -5.7
velocity PlayerBall 0 0 1
seconds 1
place RedBall#0 -3 -0.9 6
place RedBall#1 -1 -0.9 6
place RedBall#2 1 -0.9 6
place RedBall#3 3 -0.9 6
place RedBall#4 -2 -0.9 4
place RedBall#5 2 -0.9 4
place PlayerBall 0 -0.9 -9
velocity PlayerBall 0 0 0
)";

TEST(Autopilot, KeepsClearOfAHuntingRed) {
  // The seventh red closes in: left alone, the player's ball is touched again and again.
  struct Case {
    const char* what;
    Vec2 at, velocity;
  };
  const Case cases[] = {
      {"straight at it, fast: jumped", {0, -5}, {0, -5}},
      {"at rest against it: it pushes", {0, -8.35f}, {0, 0}},
      {"beside it", {1.5f, -9}, {0, 0}},
      {"from the corner behind it", {-4, -11}, {0, 0}},
  };
  for (const Case& c : cases) {
    const std::string red = kRivalRedsAtTheHead + placeLine("RedBall#6", c.at) + "velocity RedBall#6 " +
                            std::to_string(c.velocity.x) + " 0 " + std::to_string(c.velocity.y) + "\n";
    const auto touches = [&](const char* autopilot) {
      const auto dumps = runLevel(red + autopilot + "seconds 3\ndump\n");
      return dumps.size() == 1 ? dumps[0]["state"]["ScoreManager"]["foulCount"].get<int>() : -1;
    };
    EXPECT_GT(touches(""), 0) << c.what << ": the red does not reach a ball left alone";
    EXPECT_EQ(touches("autopilot on\n"), 0) << c.what;
  }
}

TEST(Demo, PrintsOneLinePerRun) {
  DemoResult cleared{"UK8Ball", 1, true, 312.44f, 41, 2, 388, "gold", 0, 0.94};
  EXPECT_EQ(demoLine(cleared),
            "UK8Ball seed 1: cleared in 312.4 s, 41 shots, 2 fouls, final 388, gold (0.9 s wall)");
  DemoResult notCleared{"9Ball", 2, false, 600, 20, 12, 40, "", 5, 3.06};
  EXPECT_EQ(demoLine(notCleared),
            "9Ball seed 2: not cleared after 600 s, 5 balls left, 12 fouls, score 40 (3.1 s wall)");
}

DemoResult run(const char* mode, unsigned seed, bool cleared, float seconds, int fouls, int finalScore) {
  return {mode, seed, cleared, seconds, 0, fouls, finalScore, cleared ? "gold" : "", cleared ? 0 : 3, 0};
}

TEST(Demo, SummarisesEachModeInTheDocsTable) {
  // UK 8 Ball over 11 seeds, 4 and 11 uncleared; Ice over 2, both uncleared: a column counts
  // the runs played.
  std::vector<DemoResult> eleven;
  for (unsigned s = 1; s <= 11; ++s)
    eleven.push_back(
        run("UK8Ball", s, s != 4 && s != 11, 10.0f * s, static_cast<int>(s), 100 - 10 * static_cast<int>(s)));
  const std::vector<DemoResult> two{run("Ice", 1, false, 600, 3, -20), run("Ice", 2, false, 600, 4, 10)};
  struct Case {
    const char* what;
    std::vector<DemoResult> runs;
    int seeds;
    const char* table;
  };
  const Case cases[] = {
      {"columns for the first 3, 10 and all seeds; clear times of the cleared runs only", eleven, 11,
       "| mode | seeds 1-3 | seeds 1-10 | seeds 1-11 | slowest clear | mean clear | fouls a run (median) | "
       "mean final |\n"
       "|---|---|---|---|---|---|---|---|\n"
       "| UK 8 Ball | 3/3 | 9/10 | 9/11 | 100 s | 57 s | 6 | 40 |\n"
       "\n"
       "Left uncleared: UK 8 Ball seeds 4 and 11.\n"},
      {"no clear; the median of two runs is their mean", two, 2,
       "| mode | seeds 1-2 | slowest clear | mean clear | fouls a run (median) | mean final |\n"
       "|---|---|---|---|---|---|\n"
       "| Ice | 0/2 | — | — | 3.5 | -5 |\n"
       "\n"
       "Left uncleared: Ice seeds 1 and 2.\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(demoTable(c.runs, c.seeds), c.table) << c.what;
  std::vector<DemoResult> both = eleven;
  both.insert(both.end(), two.begin(), two.end());
  const std::string table = demoTable(both, 11);
  EXPECT_NE(table.find("\n| Ice | 0/2 | 0/2 | 0/2 | — | — | 3.5 | -5 |\n"), std::string::npos) << table;
  EXPECT_NE(table.find("Left uncleared: UK 8 Ball seeds 4 and 11, Ice seeds 1 and 2.\n"), std::string::npos)
      << table;
}

std::vector<std::string> cells(const std::string& row) {
  std::vector<std::string> found;
  std::istringstream in(row);
  std::string cell;
  std::getline(in, cell, '|');  // before the first bar
  while (std::getline(in, cell, '|')) found.push_back(cell);
  return found;
}

// The doc's table is the printer's (make autopilot-table writes it): its header, a row of as
// many cells per mode, and the line of the runs left uncleared.
TEST(Demo, TheDocsTableIsWhatTheDemoPrints) {
  std::ifstream doc("docs/AUTOPILOT.md");
  ASSERT_TRUE(doc) << "run from the source folder";
  std::vector<std::string> block;
  bool in = false;
  for (std::string line; std::getline(doc, line);) {
    if (line == "<!-- demo-table end -->") break;
    if (in && line.rfind("|", 0) == 0) block.push_back(line);
    if (in && (line.rfind("Left uncleared: ", 0) == 0 || line == "Every run cleared.")) block.push_back(line);
    in = in || line == "<!-- demo-table begin -->";
  }
  const auto modes = levelGameModes();
  ASSERT_EQ(block.size(), modes.size() + 3) << "header, rule, a row per mode, the uncleared line";
  EXPECT_EQ(block[0], demoTableHeader(30)) << "make autopilot-table writes the table of 30 seeds";
  const std::size_t columns = cells(block[0]).size();
  for (std::size_t i = 0; i < modes.size(); ++i) {
    const std::vector<std::string> row = cells(block[i + 2]);
    ASSERT_EQ(row.size(), columns) << block[i + 2];
    EXPECT_EQ(row[0], " " + std::string(modes[i]->title) + " ");
    for (std::size_t c = 1; c <= 3; ++c) EXPECT_NE(row[c].find('/'), std::string::npos) << block[i + 2];
  }
}

// The one short demo run of the suite: a minute of UK 8 Ball pots balls and reports its line.
TEST(Demo, AMinuteOfUK8BallPotsBalls) {
  const DemoResult r = playDemo("UK8Ball", 1, 60, 60);
  EXPECT_LE(r.seconds, 60.0f);
  if (!r.cleared) {
    EXPECT_LT(r.ballsLeft, 8);
  }
  const std::string line = demoLine(r);
  EXPECT_EQ(line.rfind(r.cleared ? "UK8Ball seed 1: cleared in " : "UK8Ball seed 1: not cleared after ", 0),
            0u)
      << line;
  EXPECT_EQ(line.substr(line.size() - 7), "s wall)") << line;
}

TEST(Demo, RefusesAnUnknownMode) {
  const char* argv[] = {"demo", "--modes", "UK8Ball,Nowhere"};
  EXPECT_EQ(runDemo(3, const_cast<char**>(argv)), 2);
}

// Numbers a conversion would take but the range check cannot judge (NaN compares as in range),
// or would take in another base: each refused before a run.
TEST(Demo, RefusesNumbersThatAreNotPlainDecimals) {
  const std::pair<const char*, const char*> cases[] = {
      {"--seconds", "nan"}, {"--seconds", "0x10"}, {"--seconds", "inf"}, {"--seconds", "1e3"},
      {"--seconds", "-5"},  {"--fps", "0x3c"},     {"--seeds", "0x2"},   {"--seconds", "100001"},
  };
  for (const auto& [option, value] : cases) {
    SCOPED_TRACE(std::string(option) + " " + value);
    const char* argv[] = {"demo", "--modes", "UK8Ball", option, value};
    testing::internal::CaptureStdout();
    EXPECT_EQ(runDemo(5, const_cast<char**>(argv)), 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "no run";
  }
}

}  // namespace
}  // namespace cueless
