/*
 * Drives sound sources made by a RecordingAudioDevice and compares the records the device keeps of
 * what they were asked to do. Most tests share a fixture with one device and one looping source;
 * they act on the source, then call takeRecords(), which hands the records over and empties the
 * device. The frame in a record is the last one given to setFrame(). The last test goes through a
 * whole runtime instead, so that the frame and the source's name come from a running scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/Scene.h"
#include "core/Services.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "fixtures/BareRuntime.h"

namespace cueless {
namespace {

// Members are built in this order and destroyed in reverse: the scene needs the services, and the
// source needs its owner and the device, so the source goes first.
struct RecordingFixture : ::testing::Test {
  SoundClip music{"menuMusic", 44100, std::vector<short>(441, 100)};
  SoundClip click{"ballHit", 44100, std::vector<short>(44, 100)};
  Services services;
  Scene scene{"Test", 0, services};
  SceneObject& owner = scene.create("LevelManager");
  RecordingAudioDevice device;
  // Volume 0.6, pitch 1.2, looping, and not started on awake, so the log is empty until a test
  // acts.
  std::unique_ptr<SoundSource> source = device.createSource(owner, {&music, 0.6f, 1.2f, true, false});
};

TEST_F(RecordingFixture, EveryActionIsLoggedWithClipSourceVolumePitchAndFrame) {
  device.setFrame(7);
  source->play();
  source->playOneShot(click, 2.5f);  // loud impacts pass above 1, as asked
  device.setFrame(8);
  source->pause();
  source->resume();
  source->setVolume(0.3f);
  source->stop();
  source->setClip(nullptr);
  source->play();
  // Nine calls leave six records: setFrame(), setVolume() and setClip() log nothing, but change
  // what later records show. The one-shot has its own clip and the volume as passed, 2.5 and not
  // 2.5 * 0.6 = 1.5, with the source's pitch. Playing with no clip is still logged, under an empty
  // name.
  const std::vector<AudioRecord> expected{
      {"play", "menuMusic", "LevelManager", 0.6f, 1.2f, 7},
      {"oneshot", "ballHit", "LevelManager", 2.5f, 1.2f, 7},
      {"pause", "menuMusic", "LevelManager", 0.6f, 1.2f, 8},
      {"resume", "menuMusic", "LevelManager", 0.6f, 1.2f, 8},
      {"stop", "menuMusic", "LevelManager", 0.3f, 1.2f, 8},
      {"play", "", "LevelManager", 0.3f, 1.2f, 8},
  };
  EXPECT_EQ(device.takeRecords(), expected);
  EXPECT_TRUE(device.takeRecords().empty());
}

// Sounds nobody takes are kept to a bound: the latest, in order, the oldest let go.
TEST_F(RecordingFixture, RecordsNobodyTakesKeepOnlyTheLatest) {
  const long extra = 3;
  // Frames run from 0 to kMostRecords + 2 with one record each, so records 0, 1 and 2 are pushed
  // out and the first one kept is frame 3.
  for (long frame = 0; frame < static_cast<long>(RecordingAudioDevice::kMostRecords) + extra; ++frame) {
    device.setFrame(frame);
    source->playOneShot(click);
  }
  const std::vector<AudioRecord> kept = device.takeRecords();
  ASSERT_EQ(kept.size(), RecordingAudioDevice::kMostRecords);
  EXPECT_EQ(kept.front().frame, extra);
  EXPECT_EQ(kept.back().frame, static_cast<long>(RecordingAudioDevice::kMostRecords) + extra - 1);
  source->playOneShot(click);
  EXPECT_EQ(device.takeRecords().size(), 1u) << "taking empties it";
}

TEST_F(RecordingFixture, PitchSticksUntilSetAgain) {
  source->setPitch(0.9f);
  source->playOneShot(click);
  // Another clip on the same source: the pitch belongs to the source, so this one is logged at 0.9
  // too.
  source->playOneShot(music, 0.5f);
  source->setPitch(0.25f);
  source->playOneShot(click);
  std::vector<float> pitches;
  for (const AudioRecord& r : device.takeRecords()) pitches.push_back(r.pitch);
  EXPECT_EQ(pitches, (std::vector<float>{0.9f, 0.9f, 0.25f}));
  EXPECT_FLOAT_EQ(source->pitch(), 0.25f);
}

TEST_F(RecordingFixture, MainVoicePlaysFromPlayUntilStopOrPause) {
  using Action = std::function<void(SoundSource&)>;
  const Action play = [](SoundSource& s) { s.play(); };
  const Action stop = [](SoundSource& s) { s.stop(); };
  const Action pause = [](SoundSource& s) { s.pause(); };
  const Action resume = [](SoundSource& s) { s.resume(); };
  const Action oneShot = [this](SoundSource& s) { s.playOneShot(click); };
  const Action noClip = [](SoundSource& s) { s.setClip(nullptr); };
  struct Case {
    std::vector<Action> actions;
    bool playing;
  };
  // Each row runs on a fresh source, so no state carries over. The row with two pauses checks that
  // the second does not make the source forget it was playing.
  const std::vector<Case> cases{
      {{play}, true},
      {{play, stop}, false},
      {{play, pause}, false},
      {{play, pause, resume}, true},
      {{play, pause, pause, resume}, true},
      {{play, stop, resume}, false},  // a stopped voice is not brought back
      {{resume}, false},
      {{oneShot}, false},  // one-shots are not the main voice
      {{noClip, play}, false},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    auto fresh = device.createSource(owner, {&music, 1.0f, 1.0f, false, false});
    for (const Action& act : cases[i].actions) act(*fresh);
    EXPECT_EQ(fresh->isPlaying(), cases[i].playing) << "case " << i;
  }
}

TEST_F(RecordingFixture, GlobalVolumeIsKeptWithinZeroToOneAndLeavesRecordsAlone) {
  EXPECT_FLOAT_EQ(device.volume(), 1.0f);
  device.setVolume(0.0f);
  EXPECT_FLOAT_EQ(device.volume(), 0.0f);
  // The record holds the volume asked for, 0.7, although the global volume is 0 at that moment.
  source->playOneShot(click, 0.7f);
  EXPECT_FLOAT_EQ(device.takeRecords().at(0).volume, 0.7f);
  device.setVolume(1.5f);
  EXPECT_FLOAT_EQ(device.volume(), 1.0f);
  device.setVolume(-1.0f);
  EXPECT_FLOAT_EQ(device.volume(), 0.0f);
}

TEST_F(RecordingFixture, SourcesMayOutliveTheirDevice) {
  // On the heap, so that it can be destroyed while its source is still in use.
  auto device2 = std::make_unique<RecordingAudioDevice>();
  auto orphan = device2->createSource(owner, {&music, 1.0f, 1.0f, false, false});
  device2.reset();
  orphan->play();
  orphan->playOneShot(click);
  // The playing state lives on without the device, whereas an OpenAL source reports false once its
  // device is gone.
  EXPECT_TRUE(orphan->isPlaying());
}

TEST(RecordingAudio, SceneObjectsLogUnderTheirNameAndTheRuntimesFrame) {
  SoundClip rack{"ballRack", 44100, std::vector<short>(10, 1)};
  RecordingAudioDevice device;
  testing::BareRuntime rt;
  // Set before start(), because the scene built there makes its sound source from the services.
  rt.services.audio = &device;
  rt.start([&](Scene& s) { s.create("Countdown").setSoundSource({&rack, 0.8f, 1.0f, false, true}); });
  rt.frames(3);
  rt.runtime.scene()->find("Countdown")->source()->playOneShot(rack, 0.5f);
  const auto records = device.takeRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], (AudioRecord{"play", "ballRack", "Countdown", 0.8f, 1.0f, 0}));  // on awake
  EXPECT_EQ(records[1].source, "Countdown");
  // The test never calls setFrame() itself, so this holds only if the runtime passes its frame
  // count to the device. The check above zero keeps two untouched counters from matching by
  // chance.
  EXPECT_EQ(records[1].frame, rt.services.clock.frameCount());
  EXPECT_GT(records[1].frame, 0);
}

}  // namespace
}  // namespace cueless
