/*
 * Drives the player's ball through contacts, pockets and falls on a fake-physics level and checks
 * what follows in the score, the sounds, the break, the respawn and the pad's rumble. Contacts
 * builds the level; each test then makes an event happen and reads the ScoreManager and the audio
 * records. Reading the records also clears them, so each check sees only what happened since the
 * last one, and the order of reads matters. Delayed sounds come from play(), which moves time on.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fixtures/ScoringScene.h"
#include "player/PlayerController.h"
#include "settings/Settings.h"

namespace cueless {
namespace {

using testing::FakeBody;
using testing::ScoringFixture;

// The length is 5 (a 3-4-5 triangle), which over 10 units/s gives the volume of 0.5 that most
// cases expect.
const Vec3 kHit{3, 0, 4};  // an impact of 5 units/s

// A level in play on the rules fixture, with the player's clips set as the
// level data sets them.
struct Contacts : ScoringFixture {
  PlayerController* player = nullptr;

  // The order matters: the balls must be in the data before the scene loads, while the clips can
  // be set only once the load has made the PlayerController.
  Contacts(const std::string& scene, std::vector<std::pair<std::string, std::string>> balls,
           bool sound = true) {
    data.balls = std::move(balls);
    engine.load(scene);
    player = &get<PlayerController>();
    player->ballHit = data.clip("ballHit");
    player->tableHit = data.clip("tableHit");
    player->woodHit = data.clip("woodHit");
    player->metalHit = data.clip("metalHit");
    player->pocketSink = data.clip("pocketSink");  // half a second
    // The stored value 1 means sound off. It is set before the first frame, so no test frame runs
    // with the sound still on.
    if (!sound) engine.prefs.setInt("Sound", 1);
    engine.frame();
    // Drops whatever the first frame played, so the tests count only their own sounds.
    engine.audio.takeRecords();
  }
  // Casting to a reference makes a body of another type throw at once instead of handing a null
  // pointer to the test.
  FakeBody& body() { return *dynamic_cast<FakeBody*>(player->rb); }
  void touch(const std::string& other, Vec3 relativeVelocity = kHit) {
    contact("PlayerBall", other, relativeVelocity);
  }
  // One-shots since the last call, each as "source:clip".
  std::vector<std::string> oneShots() {
    // takeRecords empties the log, so records of other kinds are thrown away here too. A test that
    // needs volume or pitch must call takeRecords itself.
    std::vector<std::string> shots;
    for (const AudioRecord& r : engine.audio.takeRecords())
      if (r.kind == "oneshot") shots.push_back(r.source + ":" + r.clip);
    return shots;
  }
};

// foul is the change in points, as a negative number, and also the expected total in the fouls
// field. icePitch picks the fixed pitch of 0.25 over the usual range of 0.9 to 1.1.
struct ContactCase {
  const char* scene;
  const char* tag;  // as the level data tags the touched ball
  bool onBlack;
  bool shot;
  int foul;      // 0: none
  float volume;  // of the player's ballHit; < 0: no sound
  bool icePitch;
};

class ContactRules : public ::testing::TestWithParam<ContactCase> {};

TEST_P(ContactRules, ShotsFoulsAndTheBallSound) {
  const ContactCase c = GetParam();
  Contacts t(c.scene, {{"Target", c.tag}});
  ScoreManager& score = t.score();
  score.onBlack = c.onBlack;
  score.Combo();
  score.Combo();  // an open run at combo 2: a foul must reset it before charging
  // Taken after the combos, so any points they bring don't count into the foul. For a red in
  // UK8Ball the difference must be -2 and the combo must drop from 2 to 0; without a foul it stays
  // 2.
  const int before = score.score;
  t.touch("Target");

  EXPECT_TRUE(t.player->breakDone);
  EXPECT_EQ(score.shotsTaken, c.shot ? 1 : 0);
  EXPECT_EQ(score.score - before, c.foul);
  EXPECT_EQ(score.foulCount, c.foul != 0 ? 1 : 0);
  EXPECT_EQ(score.fouls, c.foul);
  EXPECT_EQ(score.combo, c.foul != 0 ? 0 : 2);

  std::vector<AudioRecord> sounds;
  // Only the ball's own source is compared, so a sound from another object can't upset the count
  // below.
  for (const AudioRecord& r : t.engine.audio.takeRecords())
    if (r.source == "PlayerBall") sounds.push_back(r);
  if (c.volume < 0) {
    EXPECT_TRUE(sounds.empty());
    return;
  }
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].clip, "ballHit");
  EXPECT_FLOAT_EQ(sounds[0].volume, c.volume);
  if (c.icePitch) {
    EXPECT_EQ(sounds[0].pitch, 0.25f);
  } else {
    // The pitch is random for ordinary contacts, so only its range can be checked.
    EXPECT_GE(sounds[0].pitch, 0.9f);
    EXPECT_LE(sounds[0].pitch, 1.1f);
  }
}

// In 9Ball the 8 with onBlack set costs 5, because by then the 9 is the ball that is on. The last
// row still expects breakDone, though the contact is no shot, no foul and silent.
INSTANTIATE_TEST_SUITE_P(
    Table, ContactRules,
    ::testing::Values(ContactCase{"UK8Ball", "YellowBall", false, true, 0, 0.5f, false},
                      ContactCase{"UK8Ball", "RedBall", false, true, -2, 0.5f, false},
                      ContactCase{"UK8Ball", "BlackBall", false, true, -10, 0.5f, false},
                      ContactCase{"UK8Ball", "BlackBall", true, true, 0, 0.5f, false},
                      // The level data's 8 ball is the black once retagged.
                      ContactCase{"US8Ball", "US8Ball", false, true, -10, 0.5f, false},
                      ContactCase{"US8Ball", "US9Ball", false, true, -2, 0.5f, false},
                      ContactCase{"RivalReds", "RedBall", false, false, -2, 0.5f, false},
                      ContactCase{"Ice", "RedBall", false, false, -2, 0.1f, true},
                      ContactCase{"Ice", "YellowBall", false, true, 0, 0.5f, false},
                      ContactCase{"9Ball", "US1Ball", false, true, 0, 0.5f, false},  // the ball that is on
                      ContactCase{"9Ball", "US3Ball", false, true, -5, 0.5f, false},
                      ContactCase{"9Ball", "US8Ball", true, true, -5, 0.5f, false},
                      ContactCase{"9Ball", "US9Ball", false, true, -10, 0.5f, false},
                      ContactCase{"9Ball", "US9Ball", true, true, 0, 0.5f, false},
                      // Numbered balls are judged only in 9 Ball, though they still break.
                      ContactCase{"UK8Ball", "US3Ball", false, false, 0, -1, false}),
    [](const ::testing::TestParamInfo<ContactCase>& info) {
      // The name is built from the scene, the tag and the flag, and gtest needs it unique, so two
      // rows that share all three would clash.
      return "In" + std::string(info.param.scene) + "_" + info.param.tag +
             (info.param.onBlack ? "_OnTheBlack" : "");
    });

TEST(ContactRules, NineBallFollowsTheBallThatIsOn) {
  Contacts t("9Ball", testing::nineBalls());
  ScoreManager& score = t.score();
  // A fresh rack has the 1 on, as the table above shows. Moving the turn to the 4 by hand makes
  // the 4 free and turns the 1 into a foul of 5; both still count as shots.
  score.ballCurrentTag = "US4Ball";
  t.touch("Ball4");
  EXPECT_EQ(score.foulCount, 0);
  t.touch("Ball1");
  EXPECT_EQ(score.foulCount, 1);
  EXPECT_EQ(score.score, -5);
  EXPECT_EQ(score.shotsTaken, 2);
}

// The height matters for Metal only: -0.74 sounds and -0.75 is silent, so the limit itself lies on
// the silent side.
struct PartCase {
  const char* tag;
  float height;  // of the player's ball
  Vec3 relativeVelocity;
  const char* clip;  // nullptr: silent
  float volume;
};

class TablePartSounds : public ::testing::TestWithParam<PartCase> {};

TEST_P(TablePartSounds, FollowTheImpactWithoutACap) {
  const PartCase c = GetParam();
  Contacts t("UK8Ball", {});
  t.engine.scene().create("Part").setTag(c.tag);
  // The ball is placed before the touch, because the height at the moment of contact decides
  // whether metal sounds.
  t.object("PlayerBall").setPosition({1, c.height, 1});
  t.touch("Part", c.relativeVelocity);
  const auto records = t.engine.audio.takeRecords();
  // A table part is neither a break nor a shot, whether it sounds or not.
  EXPECT_FALSE(t.player->breakDone);
  EXPECT_EQ(t.score().shotsTaken, 0);
  if (!c.clip) {
    EXPECT_TRUE(records.empty());
    return;
  }
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].source, "PlayerBall");
  EXPECT_EQ(records[0].clip, c.clip);
  EXPECT_FLOAT_EQ(records[0].volume, c.volume);
  EXPECT_GE(records[0].pitch, 0.9f);
  EXPECT_LE(records[0].pitch, 1.1f);
}

// The 25 units/s row must give 25 / 10 = 2.5; a volume cut at 1 would fail it. The direction of
// the impact plays no part, as the downward and sideways table hits show.
INSTANTIATE_TEST_SUITE_P(Table, TablePartSounds,
                         ::testing::Values(PartCase{"Table", -0.9f, {0, -5, 0}, "tableHit", 0.5f},
                                           PartCase{"Table", -0.9f, {0, 0, 25}, "tableHit", 2.5f},
                                           PartCase{"Wood", -0.9f, kHit, "woodHit", 0.5f},
                                           PartCase{"Metal", -0.74f, kHit, "metalHit", 0.5f},
                                           PartCase{"Metal", -0.75f, kHit, nullptr, 0},
                                           PartCase{"Untagged", 0, kHit, nullptr, 0}),
                         [](const ::testing::TestParamInfo<PartCase>& info) {
                           // Table and Metal each appear twice, so the index is what keeps the
                           // test names apart.
                           return info.param.tag + std::to_string(info.index);
                         });

TEST(Break, TheFirstObjectBallContactPushesEveryBallOnce) {
  Contacts t("UK8Ball", testing::ukBalls());
  t.pot("Yellow3");  // gone before the break
  t.engine.frame();
  t.body().setVelocity({0, 0, 10});  // fast: each push at full strength
  t.touch("Black");
  EXPECT_TRUE(t.player->breakDone);
  // The first contact with the black before it is on is both the break and a foul.
  EXPECT_EQ(t.score().foulCount, 1);
  EXPECT_EQ(t.score().shotsTaken, 1);
  // Yellow3 is left out since it was potted before the break; the checks below cover only the
  // balls still in play.
  std::vector<std::string> names;
  for (const auto& [name, tag] : testing::ukBalls())
    if (name != "Yellow3") names.push_back(name);
  for (const std::string& name : names) {
    const auto& forces = dynamic_cast<FakeBody*>(t.ball(name).rb)->forces;
    ASSERT_EQ(forces.size(), 1u) << name;
    EXPECT_EQ(forces[0].mode, ForceMode::Force);
    // Each horizontal part is either nothing or the full -2. Which ball gets which is left open,
    // so the test doesn't depend on how the break spreads the pushes.
    for (float part : {forces[0].force.x, forces[0].force.z}) EXPECT_TRUE(part == 0 || part == -2.0f) << name;
  }
  // A second ball contact must add no force: the counts stay at 1, so the break happens once per
  // level and not once per contact.
  t.touch("Red2");
  for (const std::string& name : names)
    EXPECT_EQ(dynamic_cast<FakeBody*>(t.ball(name).rb)->forces.size(), 1u);
}

TEST(Break, TableContactsDoNotBreak) {
  Contacts t("UK8Ball", testing::ukBalls());
  t.touch("TableBed");
  EXPECT_FALSE(t.player->breakDone);
  EXPECT_TRUE(dynamic_cast<FakeBody*>(t.ball("Black").rb)->forces.empty());
}

// Puts the ball somewhere off its spot, moving and spinning.
void scatter(Contacts& t) {
  // Position, rotation, velocity and spin all differ from what the respawn sets, so one that
  // forgot any of them would fail.
  t.object("PlayerBall").setPose({3, -4, 9}, euler(10, 20, 30));
  t.body().setVelocity({1, -6, 2});
  t.body().setAngularVelocity({4, 5, 6});
}

void expectOnTheHeadSpotAtRest(Contacts& t) {
  SceneObject& ball = t.object("PlayerBall");
  EXPECT_EQ(ball.position(), Vec3(0, 0, -7.45f));
  EXPECT_EQ(ball.rotation(), euler(0, 180, 0));
  EXPECT_EQ(t.body().velocity(), Vec3(0));
  EXPECT_EQ(t.body().angularVelocity(), Vec3(0));
}

TEST(Respawn, FromTheFloorIsAFoulWithTheDropAndFloorSounds) {
  Contacts t("UK8Ball", {});
  ScoreManager& score = t.score();
  // Opens a run, so the combo of 0 below shows that the foul ended it.
  score.Combo();
  scatter(t);
  t.fallOff("PlayerBall");
  expectOnTheHeadSpotAtRest(t);
  EXPECT_EQ(score.score, -10);
  EXPECT_EQ(score.foulCount, 1);
  EXPECT_EQ(score.combo, 0);
  EXPECT_EQ(t.oneShots(), (std::vector<std::string>{"LevelManager:ballDrop", "LevelManager:floorHit"}));
  // Only the floor's entry counts; leaving it is nothing.
  t.leave("Floor", "PlayerBall");
  EXPECT_EQ(score.foulCount, 1);
  EXPECT_TRUE(t.oneShots().empty());
}

TEST(Respawn, ThroughAPocketIsAFoulWithThePocketSequence) {
  Contacts t("UK8Ball", {{"Yellow", "YellowBall"}});
  ScoreManager& score = t.score();
  // A yellow is no foul here, so the score is still 0 and the -10 below belongs to the pocket
  // alone.
  t.touch("Yellow");  // leaves a random pitch on the ball's source
  const float pitch = t.player->source->pitch();
  // Called only to throw away the sound of that touch.
  t.oneShots();
  scatter(t);
  // Entering the pocket does nothing yet. The foul, the respawn and the sounds all wait until the
  // ball leaves the trigger.
  t.enter("PocketA", "PlayerBall");
  EXPECT_EQ(t.object("PlayerBall").position(), Vec3(3, -4, 9));  // still dropping
  EXPECT_TRUE(t.oneShots().empty());
  t.leave("PocketA", "PlayerBall");
  expectOnTheHeadSpotAtRest(t);
  EXPECT_EQ(score.score, -10);
  EXPECT_EQ(score.foulCount, 1);
  const auto records = t.engine.audio.takeRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].source + ":" + records[0].clip, "LevelManager:ballDrop");
  EXPECT_EQ(records[0].volume, 0.5f);
  EXPECT_EQ(records[1].source + ":" + records[1].clip, "PlayerBall:pocketSink");
  EXPECT_EQ(records[1].volume, 1.0f);
  // The sink sound keeps the pitch of the last contact; nothing sets it back to normal in between.
  EXPECT_EQ(records[1].pitch, pitch);
  // The table mechanism follows once the half-second pocketSink has run out: silent at 0.4 s,
  // heard at 0.5 s.
  t.play(0.4f);
  EXPECT_TRUE(t.oneShots().empty());
  t.play(0.1f);
  EXPECT_EQ(t.oneShots(), std::vector<std::string>{"LevelManager:tableMechanism"});
}

TEST(Respawn, TwoQuickPocketDropsPlayTwoSequencesSideBySide) {
  Contacts t("UK8Ball", {});
  t.pot("PlayerBall", "PocketA");
  t.play(0.2f);
  t.pot("PlayerBall", "PocketB");
  EXPECT_EQ(t.oneShots(), (std::vector<std::string>{"LevelManager:ballDrop", "PlayerBall:pocketSink",
                                                    "LevelManager:ballDrop", "PlayerBall:pocketSink"}));
  // The first drop is at 0 s and the second at 0.2 s, so their mechanisms are due at 0.5 s and 0.7
  // s. The steps of 0.3 and 0.2 land on just those times, and a second drop that restarted or
  // cancelled the first sequence would lose one.
  t.play(0.3f);
  EXPECT_EQ(t.oneShots(), std::vector<std::string>{"LevelManager:tableMechanism"});
  t.play(0.2f);
  EXPECT_EQ(t.oneShots(), std::vector<std::string>{"LevelManager:tableMechanism"});
  EXPECT_EQ(t.score().foulCount, 2);
  EXPECT_EQ(t.score().score, -20);
}

TEST(SoundOff, NothingSoundsButEverythingCounts) {
  Contacts t("UK8Ball", {{"Yellow", "YellowBall"}, {"Red", "RedBall"}}, false);
  ScoreManager& score = t.score();
  t.touch("Yellow");
  t.touch("Red");
  t.touch("TableBed");
  t.fallOff("PlayerBall");
  t.pot("PlayerBall");
  // Runs well past the half second after which the pocket's mechanism would sound, so delayed
  // sounds are covered too.
  t.play(1.0f);
  EXPECT_TRUE(t.engine.audio.takeRecords().empty());
  EXPECT_EQ(score.shotsTaken, 2);
  EXPECT_EQ(score.foulCount, 3);
  // The red costs 2, the floor 10 and the pocket 10, making -22; the yellow is a shot without a
  // foul.
  EXPECT_EQ(score.score, -22);
  expectOnTheHeadSpotAtRest(t);
}

// An Ice red has its own volume and pitch, so its silence is checked apart from the ordinary ball
// sounds.
TEST(SoundOff, IceRedsAreSilentToo) {
  Contacts t("Ice", {{"Red", "RedBall"}}, false);
  t.touch("Red");
  EXPECT_TRUE(t.engine.audio.takeRecords().empty());
  EXPECT_EQ(t.score().foulCount, 1);
}

}  // namespace
// A contact rumbles the pad as loud as its sound (the impact over 10 units/s,
// at most full), sound on or off, unless the player turned the rumble off.
TEST(Rumble, FollowsTheContactsVolumeBehindItsSetting) {
  // The second case is 30 / 10 = 3, held to 1, unlike the table sounds, which may go above 1. The
  // third has the sound off and still rumbles, and the last has the sound on but no rumble, so
  // neither setting may stand for the other.
  const struct {
    bool sound, rumbleOff;
    Vec3 hit;
    float want;
  } cases[] = {
      {true, false, kHit, 0.5f},
      {true, false, {30, 0, 0}, 1.0f},
      {false, false, kHit, 0.5f},
      {true, true, kHit, 0.0f},
  };
  for (const auto& c : cases) {
    Contacts t("UK8Ball", {{"Yellow", "YellowBall"}}, c.sound);
    if (c.rumbleOff) t.engine.prefs.setInt(Settings::kRumbleOffKey, 1);
    // Reading the rumble also takes it, so this clears what came before and leaves only the
    // touch's own to be measured.
    t.engine.services.input.takeRumble();
    t.touch("Yellow", c.hit);
    EXPECT_FLOAT_EQ(t.engine.services.input.takeRumble(), c.want) << c.sound << c.rumbleOff;
  }
}

}  // namespace cueless
