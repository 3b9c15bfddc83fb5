#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/host/GameHost.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "flow/LevelManager.h"
#include "player/PlayerController.h"
#include "scoring/ScoreManager.h"
#include "table/Ball.h"

namespace cueless {
namespace {

constexpr double kFrame = 1.0 / 60.0;

HostOptions headless() {
  HostOptions options;
  options.headless = true;
  return options;
}

// A level of the real game on the real physics, run until play starts.
struct HostLevel {
  GameHost host{headless()};
  Scene* scene = nullptr;
  LevelManager* level = nullptr;
  PlayerController* player = nullptr;
  ScoreManager* score = nullptr;

  explicit HostLevel(const char* name) {
    if (!host.runtime().loadNow(name)) return;
    scene = host.runtime().scene();
    level = scene->findObjectOfType<LevelManager>();
    player = scene->findObjectOfType<PlayerController>();
    score = scene->findObjectOfType<ScoreManager>();
    for (int k = 0; k < 20 * 60 && !level->countdownDone; ++k) frames(1);
    frames(30);  // the rack's lift has settled
  }
  void frames(int n) {
    for (int k = 0; k < n; ++k) {
      host.runtime().update(kFrame);
      host.runtime().endFrame();
    }
  }
  bool ready() const { return player && score && level->countdownDone; }
  // The clips of the one-shots since the last call.
  std::vector<std::string> oneShots() {
    std::vector<std::string> clips;
    for (const AudioRecord& r : host.recordingAudio()->takeRecords())
      if (r.kind == "oneshot") clips.push_back(r.clip);
    return clips;
  }
};

// The player's ball rolled hard into the rack from the head spot.
TEST(OnRealPhysics, RollingIntoTheRackBreaksItAndCountsTheShot) {
  HostLevel t("UK8Ball");
  ASSERT_TRUE(t.ready());
  ASSERT_FALSE(t.player->breakDone);
  ASSERT_EQ(t.level->ballScripts.size(), 15u);
  std::map<const Ball*, Vec3> racked;
  for (const Ball* ball : t.level->ballScripts) racked[ball] = ball->object().position();

  t.player->rb->setVelocity({0, 0, 12});
  for (int k = 0; k < 3 * 60 && !t.player->breakDone; ++k) t.frames(1);
  ASSERT_TRUE(t.player->breakDone);
  EXPECT_GE(t.score->shotsTaken, 1);
  t.frames(60);
  // The break's own push, not just the knock, sets every ball of the rack
  // rolling, and a second on the rack has spread. The apex ball passes on
  // most of what it is given, so it moves least.
  int spread = 0, left = 0;
  for (const auto& [ball, spot] : racked) {
    if (ball->destroyed()) continue;  // already potted
    const float moved = glm::distance(ball->object().position(), spot);
    EXPECT_GT(moved, 0.1f) << ball->object().name();
    spread += moved > 0.5f;
    ++left;
  }
  EXPECT_GE(2 * spread, left);
}

// Dropped from just above the bed, the ball falls through the pocket or to
// the floor, and is back on the head spot with the foul.
TEST(OnRealPhysics, APocketOrTheFloorPutsTheBallBackWithAFoul) {
  HostLevel t("UK8Ball");
  ASSERT_TRUE(t.ready());
  SceneObject* pocket = t.scene->findWithTag("Pocket");
  ASSERT_NE(pocket, nullptr);
  const std::pair<Vec3, const char*> drops[] = {
      {Vec3(pocket->position().x, -0.7f, pocket->position().z), "pocketSink"},
      {Vec3(9, -0.7f, 0), "floorHit"}};
  for (const auto& [drop, sound] : drops) {
    t.oneShots();
    const int fouls = t.score->foulCount, score = t.score->score;
    t.player->object().setPose(drop, identityQuat());
    t.player->rb->setVelocity(Vec3(0));
    for (int k = 0; k < 5 * 60 && t.score->foulCount == fouls; ++k) t.frames(1);
    ASSERT_EQ(t.score->foulCount, fouls + 1) << drop.x;
    EXPECT_EQ(t.score->score, score - 10);
    const auto clips = t.oneShots();
    EXPECT_NE(std::find(clips.begin(), clips.end(), sound), clips.end()) << sound;
    const Vec3 at = t.player->object().position();
    EXPECT_NEAR(at.x, 0, 1e-3f);
    EXPECT_NEAR(at.z, -7.45f, 1e-3f);
    t.frames(60);  // settles on the bed: no second foul
    EXPECT_EQ(t.score->foulCount, fouls + 1);
  }
  EXPECT_FALSE(t.player->breakDone);
}

}  // namespace
}  // namespace cueless
