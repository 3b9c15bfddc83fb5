/*
 * Checks how a ball behaves through its life in a level: the tag it takes on load, its body's
 * settings at the first frame, the foul and return when it falls off, its contact sounds and its
 * push at the break. The tests describe a level in the fixture's data, start it, cause one event
 * and read the results from the score keeper, the fake body and the audio records. Data and
 * preferences are filled in before the level is loaded, since the level is built from them.
 * Table-driven tests build a new level for each case, so no score, force or sound carries over.
 */
#include "table/Ball.h"

#include <gtest/gtest.h>

#include <set>

#include "fixtures/ScoringScene.h"

namespace cueless {
namespace {

using testing::FakeBody;
using testing::ScoringFixture;

// Gives access to the recorded forces. The cast is unchecked and relies on the fake engine's
// bodies being FakeBody.
FakeBody& body(SceneObject& o) { return static_cast<FakeBody&>(*o.body()); }

TEST(BallRetag, InUS8BallOnlyTurnsNumberedTagsIntoYellowBlackAndRed) {
  struct Case {
    const char* scene;
    const char* tag;
    const char* becomes;
  };
  // Numbers 1 and 7 turn yellow, 8 black and 9 red. The last two rows use numbered tags in other
  // scenes, where they have to stay as they are, since 9 Ball tells its balls apart by number.
  for (const Case c : {Case{"US8Ball", "US1Ball", "YellowBall"},
                       {"US8Ball", "US7Ball", "YellowBall"},
                       {"US8Ball", "US8Ball", "BlackBall"},
                       {"US8Ball", "US9Ball", "RedBall"},
                       {"US8Ball", "RedBall", "RedBall"},
                       {"US8Ball", "Player", "Player"},
                       {"9Ball", "US1Ball", "US1Ball"},
                       {"UK8Ball", "US8Ball", "US8Ball"}}) {
    ScoringFixture level;
    level.data.balls = {{"B", c.tag}};
    // Loads without running a frame, so the new tag has to be in place as soon as the load is
    // over.
    level.engine.load(c.scene);
    EXPECT_EQ(level.object("B").tag(), c.becomes) << c.scene << " " << c.tag;
  }
}

TEST(BallStart, SetsDragSpinLimitAndStillness) {
  ScoringFixture level;
  level.data.balls = {{"B", "YellowBall"}};
  level.engine.load("UK8Ball");
  FakeBody& b = body(level.object("B"));
  // Both velocities start away from zero, so that the zeros below show the first frame stopping
  // the ball.
  b.setVelocity({1, 2, 3});
  b.setAngularVelocity({4, 5, 6});
  level.engine.frame();
  EXPECT_FLOAT_EQ(b.drag(), 0.4f);
  EXPECT_FLOAT_EQ(b.maxAngularVelocity(), 25);
  EXPECT_EQ(b.velocity(), Vec3(0));
  EXPECT_EQ(b.angularVelocity(), Vec3(0));
}

// One fall: `foul` is the signed change of the score, and `spot` is where the ball has to lie
// afterwards.
struct FallCase {
  const char* scene;
  const char* tag;
  int foul;
  Vec3 spot;
};

// Holds no state of its own: the body of the test builds the level from its parameter.
class FallingOff : public ::testing::TestWithParam<FallCase> {};

TEST_P(FallingOff, IsAFoulOfTheBallsKindAndReturnsItToItsSpot) {
  const FallCase c = GetParam();
  ScoringFixture level;
  level.data.balls = {{"B", c.tag}, {"Y", "YellowBall"}};
  level.start(c.scene);
  ScoreManager& score = level.score();
  score.Combo();  // an open run is closed first, so the score changes by exactly the foul
  score.Combo();
  SceneObject& b = level.object("B");
  // Off the table and moving, so that both the return to the spot and the stop can be seen.
  b.setPosition({4, -3, 9});
  body(b).setVelocity({1, -5, 0});
  // Kept for comparison below: a ball that falls off comes back, so it must not be counted as
  // potted.
  const int left = score.ballsLeft;
  level.fallOff("B");
  EXPECT_EQ(score.score, c.foul);
  EXPECT_EQ(score.combo, 0);
  EXPECT_EQ(score.foulCount, 1);
  EXPECT_EQ(score.fouls, c.foul);
  EXPECT_TRUE(sameVec(b.position(), c.spot)) << b.position().x << " " << b.position().z;
  EXPECT_EQ(body(b).velocity(), Vec3(0));
  // The order matters as well: the floor hit comes before the drop back on the table.
  EXPECT_EQ(level.sounds(), (std::vector<std::string>{"floorHit", "ballDrop"}));
  EXPECT_EQ(score.ballsLeft, left);
  EXPECT_FALSE(score.onBlack);
}

// Red and yellow share a spot, and the black has its own at z = 2.7. In 9 Ball the balls have a
// spot for each number, in rows from z = -10 for the 1 to 2.7 for the 9. The dear ball there is
// the 9, at -10, while the 8 costs 5 like the rest.
INSTANTIATE_TEST_SUITE_P(Tags, FallingOff,
                         ::testing::Values(FallCase{"UK8Ball", "YellowBall", -5, {0, 0, -2.5f}},
                                           FallCase{"RivalReds", "RedBall", -5, {0, 0, -2.5f}},
                                           FallCase{"Ice", "BlackBall", -10, {0, 0, 2.7f}},
                                           FallCase{"9Ball", "US1Ball", -5, {0, 0, -10}},
                                           FallCase{"9Ball", "US2Ball", -5, {-2.5f, 0, -7.5f}},
                                           FallCase{"9Ball", "US3Ball", -5, {2.5f, 0, -7.5f}},
                                           FallCase{"9Ball", "US4Ball", -5, {0, 0, -5}},
                                           FallCase{"9Ball", "US5Ball", -5, {-2.5f, 0, -2.5f}},
                                           FallCase{"9Ball", "US6Ball", -5, {0, 0, -2.5f}},
                                           FallCase{"9Ball", "US7Ball", -5, {2.5f, 0, -2.5f}},
                                           FallCase{"9Ball", "US8Ball", -5, {0, 0, 0}},
                                           FallCase{"9Ball", "US9Ball", -10, {0, 0, 2.7f}}));

// The ball has to stay at the place it fell to, with no foul and no sound, as its tag gives
// neither a charge nor a spot.
TEST(FallingOff, AnUnknownTagIsNeitherChargedNorReturned) {
  ScoringFixture level;
  level.data.balls = {{"B", "Untagged"}};
  level.start("UK8Ball");
  SceneObject& b = level.object("B");
  b.setPosition({4, -3, 9});
  level.fallOff("B");
  EXPECT_EQ(level.score().foulCount, 0);
  EXPECT_TRUE(sameVec(b.position(), {4, -3, 9}));
  EXPECT_TRUE(level.sounds().empty());
}

// The return must not depend on the score keeper: without one there is nobody to charge, but the
// ball still goes to its spot.
TEST(FallingOff, WithoutAScoreKeeperReturnsTheBallSilently) {
  ScoringFixture level;
  level.data.scoreKeeper = false;
  level.data.balls = {{"B", "YellowBall"}};
  level.start("MainMenu");
  level.fallOff("B");
  EXPECT_TRUE(sameVec(level.object("B").position(), {0, 0, -2.5f}));
  EXPECT_TRUE(level.sounds().empty());
}

TEST(FallingOff, WithSoundOffStillCountsTheFoul) {
  ScoringFixture level;
  // A stored 1 means sound off. It is set before start() so that it already holds when the level
  // comes up.
  level.engine.prefs.setInt("Sound", 1);
  level.data.balls = {{"B", "BlackBall"}};
  level.start("UK8Ball");
  level.fallOff("B");
  EXPECT_EQ(level.score().score, -10);
  EXPECT_TRUE(level.sounds().empty());
}

// The second ball does not look for a free place, so both end on the same spot. Two fouls of -5
// make the -10.
TEST(FallingOff, TwoYellowsTogetherBothGoToTheMiddleSpot) {
  ScoringFixture level;
  level.data.balls = {{"A", "YellowBall"}, {"B", "YellowBall"}};
  level.start("UK8Ball");
  level.fallOff("A");
  level.fallOff("B");
  EXPECT_TRUE(sameVec(level.object("A").position(), {0, 0, -2.5f}));
  EXPECT_TRUE(sameVec(level.object("B").position(), {0, 0, -2.5f}));
  EXPECT_EQ(level.score().score, -10);
}

TEST(BallContact, SoundsByWhatItMeets) {
  struct Case {
    const char* scene;
    const char* otherTag;
    const char* clip;  // null: silent
    float volume;
    bool quarterPitch;
  };
  // In Ice a red ball is met at volume 0.1 and a quarter of the pitch, while a yellow one there
  // sounds as usual. Tags that are neither a ball's nor the table's are silent here, and so is the
  // player's ball.
  for (const Case c : {Case{"UK8Ball", "RedBall", "ballHit", 0.5f, false},
                       {"Ice", "RedBall", "ballHit", 0.1f, true},
                       {"Ice", "YellowBall", "ballHit", 0.5f, false},
                       {"US8Ball", "BlackBall", "ballHit", 0.5f, false},
                       {"9Ball", "US9Ball", "ballHit", 0.5f, false},
                       {"UK8Ball", "Table", "tableHit", 0.5f, false},
                       {"UK8Ball", "Wood", nullptr, 0, false},
                       {"UK8Ball", "Metal", nullptr, 0, false},
                       {"UK8Ball", "Player", nullptr, 0, false}}) {
    ScoringFixture level;
    level.data.balls = {{"B", "YellowBall"}, {"Other", c.otherTag}};
    level.start(c.scene);
    level.object("Other").setTag(c.otherTag);  // past the US 8 Ball retag
    // Throws away what was recorded while the level started, so that the next take holds just the
    // contact.
    level.engine.audio.takeRecords();
    // The same vector, of length 5, in every case, so differences in volume come from the scene
    // and the tag.
    level.contact("B", "Other", {3, 0, 4});
    std::vector<AudioRecord> fromBall;
    // The other object may sound at the same contact, so records are kept by their source, B.
    for (const AudioRecord& r : level.engine.audio.takeRecords())
      if (r.kind == "oneshot" && r.source == "B") fromBall.push_back(r);
    if (!c.clip) {
      EXPECT_TRUE(fromBall.empty()) << c.otherTag;
      continue;
    }
    ASSERT_EQ(fromBall.size(), 1u) << c.scene << " " << c.otherTag;
    EXPECT_EQ(fromBall[0].clip, c.clip);
    EXPECT_FLOAT_EQ(fromBall[0].volume, c.volume) << c.scene << " " << c.otherTag;
    if (c.quarterPitch) {
      EXPECT_FLOAT_EQ(fromBall[0].pitch, 0.25f);
    } else {
      // The usual pitch is checked as a range and not as a fixed value: anything within a tenth of
      // 1 will do.
      EXPECT_GE(fromBall[0].pitch, 0.9f);
      EXPECT_LE(fromBall[0].pitch, 1.1f);
    }
  }
}

TEST(BallContact, IsSilentWithSoundOff) {
  ScoringFixture level;
  level.engine.prefs.setInt("Sound", 1);
  level.data.balls = {{"A", "YellowBall"}, {"B", "RedBall"}};
  level.start("UK8Ball");
  // A far harder contact than in the test above, so the silence comes from the setting and not
  // from a weak hit.
  level.contact("A", "B", {30, 0, 0});
  EXPECT_TRUE(level.sounds().empty());
}

TEST(BreakExplosion, PushesEachBallBackAtMostAsHardAsThePlayerCanMove) {
  struct Case {
    float playerSpeed;  // units/s
    float strength;
  };
  // The strengths fit 100 times the speed squared, held between 1 and 2: 0.12 gives 1.44 and 0.13
  // gives 1.69, 0.05 would give 0.25 and is raised to 1, and 1 would give 100 and is cut to 2.
  for (const Case c : {Case{0, 1}, {0.05f, 1}, {0.1f, 1}, {0.12f, 1.44f}, {0.13f, 1.69f}, {1, 2}, {9, 2}}) {
    ScoringFixture level;
    // The push differs at random from ball to ball, so many balls are needed for both outcomes to
    // turn up on x and on z.
    for (int k = 0; k < 40; ++k) level.data.balls.emplace_back("B" + std::to_string(k), "YellowBall");
    level.start("UK8Ball");
    body(level.object("PlayerBall")).setVelocity({0, 0, c.playerSpeed});
    std::set<float> xs, zs;
    for (Ball* ball : level.get<LevelManager>().ballScripts) {
      FakeBody& b = body(ball->object());
      // Clears earlier forces, so that the single one expected below is the break's.
      b.forces.clear();
      ball->BreakExplosion();
      ASSERT_EQ(b.forces.size(), 1u);
      EXPECT_EQ(b.forces[0].mode, ForceMode::Force);
      EXPECT_EQ(b.forces[0].force.y, 0);
      xs.insert(b.forces[0].force.x);
      zs.insert(b.forces[0].force.z);
    }
    // Each way is either no push or the full strength backwards, and both happen.
    for (const std::set<float>* way : {&xs, &zs}) {
      // Sets drop duplicates and sort, so 40 pushes shrink to two values: the first is the full
      // push backwards, the last is zero. A third value would mean a strength in between.
      ASSERT_EQ(way->size(), 2u) << c.playerSpeed;
      EXPECT_FLOAT_EQ(*way->begin(), -c.strength) << c.playerSpeed;
      EXPECT_EQ(*way->rbegin(), 0) << c.playerSpeed;
    }
  }
}

TEST(BreakExplosion, LeavesABallPottedBeforeTheBreakAlone) {
  ScoringFixture level;
  level.data.balls = {{"A", "YellowBall"}, {"B", "YellowBall"}};
  level.start("UK8Ball");
  level.pot("A");
  level.engine.frame();
  // Goes over the level's own list after the pot and a frame, so the loop has to get through with
  // A gone from play. A is not looked up again, and B must get exactly its one push.
  for (Ball* ball : level.get<LevelManager>().ballScripts) ball->BreakExplosion();
  EXPECT_EQ(body(level.object("B")).forces.size(), 1u);
}

}  // namespace
}  // namespace cueless
