/*
 * Drives AnimPlayer through a bare runtime and checks what its tracks write, which events it fires
 * and where its state time ends up. The fixture puts the player on an owner with one child; a test
 * adds a state, plays it by name, then moves time with frames of chosen length. Playing applies
 * time 0 and fires the events at 0 inside the call, so results can be checked before a frame has
 * run. Events append to the shared log_, which therefore shows the order of firing. Frame lengths
 * stay within the clock's cap of a third of a second, so they count in full.
 */
#include "core/AnimPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Scene.h"
#include "fixtures/BareRuntime.h"

namespace cueless {
namespace {

using testing::BareRuntime;

// An animated object with a child "label"; tracks write the x of a local position.
class Anim : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_ = &rt_.start([this](Scene& s) {
      owner_ = &s.create("owner");
      label_ = &s.create("label", owner_);
      player_ = &owner_->add<AnimPlayer>();
    });
  }
  // An empty target means the player's own object, and a name such as "label" means its child. A
  // stepped track holds a key's value until the next key instead of blending towards it.
  static AnimTrack xTrack(std::string target, std::vector<AnimKey> keys, bool stepped = false) {
    return {std::move(target), std::move(keys), stepped, [](SceneObject& o, float v) {
              o.setLocalPosition({v, 0, 0});
            }};
  }
  // The handler keeps a pointer to the fixture and its own copy of the text, so it can run in
  // later frames for as long as the fixture lives.
  AnimEvent note(float time, std::string what) {
    return {time, [this, what](SceneObject&) { log_.push_back(what); }};
  }
  float x(const SceneObject& o) const { return o.localPosition().x; }

  BareRuntime rt_;
  Scene* scene_ = nullptr;
  SceneObject* owner_ = nullptr;
  SceneObject* label_ = nullptr;
  AnimPlayer* player_ = nullptr;
  std::vector<std::string> log_;
};

TEST_F(Anim, TracksInterpolateStepAndClampOutsideTheirKeys) {
  AnimState state{"Slide", 2.0f, false, {}, {}};
  state.tracks.push_back(xTrack("", {{1.0f, 10}, {0.5f, 0}}));  // keys given out of order
  state.tracks.push_back(xTrack("label", {{0, 1}, {1.0f, 2}, {1.5f, 3}}, true));
  player_->addState(state);

  ASSERT_TRUE(player_->play("Slide"));  // time 0 applies at once
  EXPECT_FLOAT_EQ(x(*owner_), 0);
  EXPECT_FLOAT_EQ(x(*label_), 1);
  struct Step {
    float dt, owner, label;
  };
  // At 0.75 the owner is halfway between its keys at 0.5 and 1.0 and reads 5; earlier than 0.5 it
  // holds 0, and after 1.0 it holds 10. The label jumps to 2 at exactly 1.0 and to 3 at 1.55, past
  // its key at 1.5.
  const std::vector<Step> steps{{0.25f, 0, 1},  {0.25f, 0, 1},  {0.25f, 5, 1},
                                {0.25f, 10, 2}, {0.25f, 10, 2}, {0.3f, 10, 3}};
  for (const Step& s : steps) {
    rt_.frame(s.dt);
    EXPECT_NEAR(x(*owner_), s.owner, 1e-4f) << "t=" << player_->stateTime();
    EXPECT_FLOAT_EQ(x(*label_), s.label) << "t=" << player_->stateTime();
  }
  // A name that was not added is refused, and the refusal leaves the current state in place.
  EXPECT_FALSE(player_->play("Missing"));
  EXPECT_EQ(player_->currentState(), "Slide");
}

TEST_F(Anim, EventsFireOnceWhenCrossedAndTheStateStopsAtItsLength) {
  float endTime = -1;
  AnimState count{"Count", 1.0f, false, {}, {note(0, "start"), note(0.5f, "half")}};
  count.events.push_back({1.0f, [&](SceneObject&) { endTime = player_->stateTime(); }});
  player_->addState(count);
  player_->play("Count");
  EXPECT_EQ(log_, (std::vector<std::string>{"start"}));
  rt_.frames(2, 0.25f);  // (0.25, 0.5] holds the half-way event exactly
  EXPECT_EQ(log_, (std::vector<std::string>{"start", "half"}));
  rt_.frame(0.25f);
  EXPECT_TRUE(player_->isPlaying());
  EXPECT_EQ(endTime, -1);
  // 0.75 + 0.3 would be 1.05, but the time is held to 1.0 before the event runs, so the handler
  // reads 1.0.
  rt_.frame(0.3f);  // past the end: fires the event at the length, then stops there
  EXPECT_FLOAT_EQ(endTime, 1.0f);
  EXPECT_FALSE(player_->isPlaying());
  EXPECT_FLOAT_EQ(player_->stateTime(), 1.0f);
  rt_.frames(3, 0.25f);
  EXPECT_EQ(log_.size(), 2u);
}

TEST_F(Anim, LoopWrapsAndFiresEachLapsEvents) {
  player_->addState(
      {"Spin", 1.0f, true, {xTrack("", {{0, 0}, {1, 1}})}, {note(0, "lap"), note(0.5f, "mid")}});
  player_->play("Spin");
  rt_.frames(4, 0.25f);  // ends exactly on the lap: the next lap starts
  EXPECT_EQ(log_, (std::vector<std::string>{"lap", "mid", "lap"}));
  rt_.frame(0.25f);
  EXPECT_FLOAT_EQ(player_->stateTime(), 0.25f);
  EXPECT_FLOAT_EQ(x(*owner_), 0.25f);
  EXPECT_TRUE(player_->isPlaying());

  // One frame longer than two laps of a short loop fires every lap's events.
  log_.clear();
  player_->addState({"Blink", 0.125f, true, {}, {note(0, "lap"), note(0.0625f, "mid")}});
  player_->play("Blink");
  // 0.3125 s is two and a half laps of 0.125 s. Playing has fired the first "lap"; this frame
  // crosses 0.0625, 0.125, 0.1875, 0.25 and 0.3125, and half a lap remains as the state time.
  rt_.frame(0.3125f);
  EXPECT_EQ(log_, (std::vector<std::string>{"lap", "mid", "lap", "mid", "lap", "mid"}));
  EXPECT_FLOAT_EQ(player_->stateTime(), 0.0625f);
}

TEST_F(Anim, SpeedScalesAndATimeScaleOfZeroHolds) {
  player_->addState({"Rise", 4.0f, false, {xTrack("", {{0, 0}, {4, 4}})}, {note(1.0f, "one")}});
  player_->speed = 2;
  player_->play("Rise");
  rt_.frame(0.25f);
  EXPECT_FLOAT_EQ(x(*owner_), 0.5f);
  rt_.services.clock.setTimeScale(0);
  rt_.frames(10, 0.25f);
  EXPECT_FLOAT_EQ(player_->stateTime(), 0.5f);
  EXPECT_TRUE(log_.empty());
  rt_.services.clock.setTimeScale(1);
  // Another 0.25 s at speed 2 takes the state from 0.5 to 1.0, and an event at the very end of the
  // span counts as crossed.
  rt_.frame(0.25f);
  EXPECT_EQ(log_, (std::vector<std::string>{"one"}));
}

TEST_F(Anim, AnEventMayPlayAnotherStateOrDestroyItsObject) {
  // The first state ends by handing over to the next, which then runs on its own.
  player_->addState({"Next", 1.0f, false, {xTrack("", {{0, 7}})}, {note(0, "next"), note(0.4f, "later")}});
  AnimState first{"First", 0.5f, false, {}, {}};
  first.events.push_back({0.5f, [this](SceneObject&) { player_->play("Next"); }});
  player_->addState(first);
  player_->play("First");
  // The second frame would reach 0.667, past the length of 0.5. The 0.167 s left over is not
  // handed on: Next stands at 0 with its key applied, and the end of First must not stop it.
  rt_.frames(2, 1.0f / 3);
  EXPECT_EQ(player_->currentState(), "Next");
  EXPECT_TRUE(player_->isPlaying());
  EXPECT_FLOAT_EQ(player_->stateTime(), 0);
  EXPECT_FLOAT_EQ(x(*owner_), 7);
  EXPECT_EQ(log_, (std::vector<std::string>{"next"}));

  AnimState exit{"Exit", 1.0f, false, {}, {}};
  exit.events.push_back({0.2f, [this](SceneObject& owner) { scene_->destroy(owner); }});
  exit.events.push_back(note(0.3f, "after"));  // the removal waits for the handler
  player_->addState(exit);
  player_->play("Exit");
  // This one frame crosses both 0.2 and 0.3, so the second handler has to run although the first
  // has already asked for the removal.
  rt_.frame(1.0f / 3);
  EXPECT_TRUE(owner_->destroyed());
  EXPECT_TRUE(label_->destroyed());
  EXPECT_EQ(log_.back(), "after");
  rt_.frames(3, 1.0f / 3);  // a removed player runs no more
  EXPECT_EQ(log_, (std::vector<std::string>{"next", "after"}));
}

}  // namespace
}  // namespace cueless
