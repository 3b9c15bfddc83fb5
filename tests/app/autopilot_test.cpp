#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/autopilot/ShotChooser.h"
#include "app/host/DemoCommand.h"
#include "app/host/GameHost.h"
#include "app/host/SimRunner.h"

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

// Runs a script on UK 8 Ball and returns its dumps.
std::vector<json> runLevel(const std::string& text) {
  HostOptions options;
  options.headless = true;
  GameHost host(options);
  std::istringstream in(text);
  std::vector<std::string> names;
  for (const auto& e : host.loader().entries()) names.push_back(e.name);
  const SimScript script = parseSimScript(in, names, {0, 1});
  EXPECT_TRUE(script.errors.empty());
  std::ostringstream out, err;
  SimRunner runner(host, 60, out, err);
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

TEST(Demo, PrintsOneLinePerRun) {
  DemoResult cleared{"UK8Ball", 1, true, 312.44f, 41, 2, 388, "gold", 0, 0.94};
  EXPECT_EQ(demoLine(cleared),
            "UK8Ball seed 1: cleared in 312.4 s, 41 shots, 2 fouls, final 388, gold (0.9 s wall)");
  DemoResult notCleared{"9Ball", 2, false, 600, 0, 0, 0, "", 5, 3.06};
  EXPECT_EQ(demoLine(notCleared), "9Ball seed 2: not cleared after 600 s, 5 balls left (3.1 s wall)");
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

}  // namespace
}  // namespace cueless
