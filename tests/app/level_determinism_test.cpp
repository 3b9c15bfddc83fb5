#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/host/GameHost.h"
#include "app/host/SimRunner.h"
#include "core/Math.h"
#include "core/Physics.h"
#include "core/Scene.h"
#include "scoring/ScoreManager.h"

namespace cueless {
namespace {

// A whole break of UK 8 Ball through the real host: the swoop and the
// countdown, one push of the player's ball into the rack, then every ball
// rolls on until it is at rest. The rack spreads over the table with contacts
// and cushion hits on the way; no ball drops.
const char* const kBreak = R"(load UK8Ball
seconds 10
velocity PlayerBall -0.2 0 18
)";
constexpr float kRestSpeed = 0.01f;  // units/s
constexpr long kFrameCap = 3000;     // 50 s after the push

class Fnv1a {
 public:
  void add(std::uint32_t word) {
    for (int i = 0; i < 4; ++i) byte(static_cast<unsigned char>(word >> (8 * i)));
  }
  void add(float value) { add(std::bit_cast<std::uint32_t>(value)); }
  void add(int value) { add(static_cast<std::uint32_t>(value)); }
  void add(const std::string& text) {
    for (char c : text) byte(static_cast<unsigned char>(c));
    byte(0);
  }
  std::uint64_t value() const { return hash_; }

 private:
  void byte(unsigned char b) {
    hash_ ^= b;
    hash_ *= 0x100000001b3ULL;
  }
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

struct BallRest {
  std::string name, tag;
  Vec3 position{0};
  bool operator<(const BallRest& o) const {
    return std::tie(name, tag, position.x, position.y, position.z) <
           std::tie(o.name, o.tag, o.position.x, o.position.y, o.position.z);
  }
};

struct Outcome {
  std::uint64_t hash = 0;
  long restFrame = -1;  // frames after the push until the last ball was at rest
  std::size_t balls = 0;
  int score = 0, foulCount = 0, shotsTaken = 0, ballsLeft = 0;
};

std::vector<const SceneObject*> balls(const Scene& scene) {
  std::vector<const SceneObject*> out;
  for (const SceneObject* o : scene.objects()) {
    if (o->destroyed() || !o->activeInHierarchy()) continue;
    if (o->body() && o->body()->isDynamic()) out.push_back(o);
  }
  return out;
}

bool allAtRest(const Scene& scene) {
  for (const SceneObject* o : balls(scene))
    if (glm::length(o->body()->velocity()) >= kRestSpeed) return false;
  return true;
}

// Name, tag and position of every ball in a stable order, then the tallies.
Outcome outcomeOf(const Scene& scene) {
  std::vector<BallRest> rests;
  for (const SceneObject* o : balls(scene)) rests.push_back({o->name(), o->tag(), o->position()});
  std::sort(rests.begin(), rests.end());
  Fnv1a hash;
  for (const BallRest& b : rests) {
    hash.add(b.name);
    hash.add(b.tag);
    for (int i = 0; i < 3; ++i) hash.add(b.position[i]);
  }
  const ScoreManager& tallies = *scene.findObjectOfType<ScoreManager>();
  for (int figure : {tallies.score, tallies.foulCount, tallies.shotsTaken, tallies.ballsLeft})
    hash.add(figure);
  Outcome out;
  out.hash = hash.value();
  out.balls = rests.size();
  out.score = tallies.score;
  out.foulCount = tallies.foulCount;
  out.shotsTaken = tallies.shotsTaken;
  out.ballsLeft = tallies.ballsLeft;
  return out;
}

// Runs frames until every ball is at rest, or up to the cap.
long settle(const Scene& scene, SimRunner& runner) {
  for (long frame = 0; frame <= kFrameCap; ++frame) {
    if (allAtRest(scene)) return frame;
    runner.runFrames(1);
  }
  return -1;
}

Outcome playBreak() {
  HostOptions options;
  options.headless = true;
  GameHost host(options);
  std::istringstream in(kBreak);
  const SimScript script = parseSimScript(in, host.loader().names(), host.loader().buildIndices());
  EXPECT_TRUE(script.errors.empty());
  std::ostringstream dumps, err;
  SimRunner runner(host, 60, dumps, err);
  EXPECT_EQ(runner.run(script), 0) << err.str();
  const Scene& scene = *host.runtime().scene();
  const long restFrame = settle(scene, runner);
  Outcome out = outcomeOf(scene);
  out.restFrame = restFrame;
  return out;
}

std::string describe(const Outcome& o) {
  std::ostringstream s;
  s << "hash 0x" << std::hex << o.hash << std::dec << ", at rest after " << o.restFrame << " frames, "
    << o.balls << " balls, score " << o.score << ", fouls " << o.foulCount << ", shots " << o.shotsTaken
    << ", balls left " << o.ballsLeft;
  return s.str();
}

TEST(LevelDeterminism, ABreakOfUK8BallEndsTheSameEveryRun) {
  const Outcome first = playBreak();
  const Outcome second = playBreak();  // state that outlives a host would show here
  ASSERT_GE(first.restFrame, 0) << "still rolling at the cap: " << describe(first);
  EXPECT_EQ(first.hash, second.hash) << describe(first) << " / " << describe(second);
  EXPECT_EQ(first.restFrame, second.restFrame);
  // A change that moves the physics updates these numbers deliberately and
  // says so in its commit.
  EXPECT_EQ(first.hash, 0x6cdd6a30ec49af24ULL) << describe(first);
  EXPECT_EQ(first.restFrame, 1101) << describe(first);
}

}  // namespace
}  // namespace cueless
