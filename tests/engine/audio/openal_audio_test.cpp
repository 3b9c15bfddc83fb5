#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Scene.h"
#include "core/Services.h"
#include "engine/audio/OpenAlAudioDevice.h"

namespace cueless {
namespace {

constexpr int kRate = 44100;

SoundClip sine(const char* name, float hz, float seconds) {
  SoundClip clip{name, kRate, {}};
  const int n = static_cast<int>(seconds * kRate);
  for (int i = 0; i < n; ++i)
    clip.samples.push_back(static_cast<short>(12000 * std::sin(6.2831853f * hz * i / kRate)));
  return clip;
}

double rms(const std::vector<float>& stereo) {
  double sum = 0;
  for (float s : stereo) sum += double(s) * s;
  return stereo.empty() ? 0 : std::sqrt(sum / stereo.size());
}

// Frequency from the left channel's rising zero crossings.
double frequency(const std::vector<float>& stereo) {
  int rising = 0;
  for (std::size_t i = 2; i < stereo.size(); i += 2)
    if (stereo[i - 2] < 0 && stereo[i] >= 0) ++rising;
  return rising * double(kRate) / (stereo.size() / 2);
}

struct LoopbackFixture : ::testing::Test {
  SoundClip tone = sine("tone", 441, 3.0f);
  SoundClip blip = sine("blip", 441, 0.005f);
  Services services;
  Scene scene{"Test", 0, services};
  SceneObject& owner = scene.create("Emitter");
  std::unique_ptr<OpenAlAudioDevice> device;
  std::unique_ptr<SoundSource> source;

  void SetUp() override {
    if (!OpenAlAudioDevice::loopbackAvailable()) GTEST_SKIP() << "OpenAL has no ALC_SOFT_loopback here";
    device = OpenAlAudioDevice::openLoopback(kRate);
    source = device->createSource(owner, {&tone, 1.0f, 1.0f, false, false});
  }
  // The sound after a change has settled (OpenAL ramps gains over a few ms).
  std::vector<float> settled(int frames = 4410) {
    device->render(1024);
    return device->render(frames);
  }
  bool silent() { return rms(settled()) < 1e-4; }
};

TEST_F(LoopbackFixture, NothingSoundsUntilPlayedThenTheClipDoes) {
  EXPECT_TRUE(silent());
  source->play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_GT(rms(settled()), 0.05);
}

TEST_F(LoopbackFixture, PauseSilencesEveryVoiceAndResumeBringsThemBack) {
  source->play();
  source->playOneShot(tone);
  source->pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(silent());
  source->resume();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_GT(rms(settled()), 0.05);

  source->stop();  // only the main voice, so the one-shot alone carries on
  source->playOneShot(tone);
  source->pause();
  source->resume();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_GT(rms(settled()), 0.05);
}

TEST_F(LoopbackFixture, StopSilencesEveryVoiceForGood) {
  source->play();
  source->playOneShot(tone);
  source->playOneShot(tone, 0.5f);
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(silent());
  source->resume();
  EXPECT_TRUE(silent());
}

TEST_F(LoopbackFixture, GlobalVolumeZeroSilencesEverySource) {
  auto other = device->createSource(owner, {&tone, 1.0f, 1.0f, true, false});
  source->play();
  other->playOneShot(tone);
  device->setVolume(0.0f);
  EXPECT_TRUE(silent());
  device->setVolume(1.0f);
  EXPECT_GT(rms(settled()), 0.05);
}

TEST_F(LoopbackFixture, VolumesScaleTheVoices) {
  source->playOneShot(tone, 1.0f);
  const double full = rms(settled());
  source->stop();
  source->playOneShot(tone, 0.5f);
  EXPECT_NEAR(rms(settled()) / full, 0.5, 0.05);
  source->setVolume(0.5f);  // the source volume applies to running one-shots too
  EXPECT_NEAR(rms(settled()) / full, 0.25, 0.05);
}

TEST_F(LoopbackFixture, OneShotKeepsThePitchItStartedWith) {
  source->playOneShot(tone);
  source->setPitch(2.0f);
  EXPECT_NEAR(frequency(settled(22050)), 441, 10);
  source->stop();
  source->playOneShot(tone);  // a later one-shot takes the new pitch
  EXPECT_NEAR(frequency(settled(22050)), 882, 10);
  source->stop();
  source->play();
  source->setPitch(0.5f);  // the main voice follows pitch changes at once
  EXPECT_NEAR(frequency(settled(22050)), 220.5, 10);
}

TEST_F(LoopbackFixture, LoopingMainVoiceOutlastsItsClip) {
  auto looped = device->createSource(owner, {&blip, 1.0f, 1.0f, true, false});
  looped->play();
  device->render(4410);
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_GT(rms(settled()), 0.05);
  looped->setLoop(false);
  device->render(4410);
  EXPECT_FALSE(looped->isPlaying());
}

TEST_F(LoopbackFixture, FinishedOneShotVoicesAreRecycledEachUpdate) {
  // Far more one-shots than the device has voices: each must get one.
  for (int i = 0; i < 1000; ++i) {
    source->playOneShot(blip);
    device->render(512);
    device->update();
  }
  source->playOneShot(tone);
  EXPECT_GT(rms(settled()), 0.05);
}

// The device's copy of a clip goes only when no voice holds it, and the clip is copied again when
// next played.
TEST_F(LoopbackFixture, AReleasedClipPlaysOnWhereItPlaysAndIsCopiedAgainWhenNextPlayed) {
  source->play();
  device->releaseClip(tone);
  EXPECT_GT(rms(settled()), 0.05) << "released while it played";
  source.reset();
  device->update();
  device->releaseClip(tone);
  device->releaseClip(blip);  // never played: nothing to let go
  EXPECT_TRUE(silent());
  source = device->createSource(owner, {&tone, 1.0f, 1.0f, false, false});
  source->play();
  EXPECT_GT(rms(settled()), 0.05) << "played after it was let go";
}

TEST_F(LoopbackFixture, SourcesMayOutliveTheirDevice) {
  source->play();
  source->playOneShot(tone);
  device.reset();
  source->play();
  source->setPitch(1.5f);
  EXPECT_FALSE(source->isPlaying());
  source.reset();
}

// A lost output opened again: what was looping plays on (paused stays paused, stopped stays
// stopped), the volumes hold, new sounds play, and the sources still end cleanly.
TEST_F(LoopbackFixture, AfterAReopenLoopsPlayOnAndNewSoundsPlay) {
  auto music = device->createSource(owner, {&blip, 0.5f, 1.0f, true, false});
  auto paused = device->createSource(owner, {&tone, 1.0f, 1.0f, true, false});
  auto stopped = device->createSource(owner, {&tone, 1.0f, 1.0f, true, false});
  music->play();
  const double musicAlone = rms(settled());
  paused->play();
  paused->pause();
  stopped->play();
  stopped->stop();
  source->playOneShot(tone);
  ASSERT_GT(rms(settled()), musicAlone);

  ASSERT_TRUE(device->reopen());
  EXPECT_EQ(device->reopenings(), 1);
  EXPECT_TRUE(device->connected());
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(paused->isPlaying());
  EXPECT_FALSE(stopped->isPlaying());
  EXPECT_NEAR(rms(settled()), musicAlone, musicAlone * 0.05);  // the one-shot is gone
  paused->resume();
  EXPECT_TRUE(paused->isPlaying());
  paused->stop();
  music->stop();
  EXPECT_TRUE(silent());
  source->playOneShot(tone);  // clips upload again to the new device
  EXPECT_GT(rms(settled()), 0.05);
  device->setVolume(0);
  EXPECT_TRUE(silent());
  music.reset();
  paused.reset();
  stopped.reset();
}

// A real output that fails (OpenAL Soft's file writer on a full disk) is noticed by update()
// and opened again, at once and then about once a second, without a crash. In a process of its
// own, so that the library reads this configuration.
TEST(OpenAlDeviceLoss, ALostOutputIsOpenedAgain) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string conf = ::testing::TempDir() + "cueless-full-disk.conf";
  FILE* f = std::fopen(conf.c_str(), "w");
  ASSERT_TRUE(f);
  std::fputs("[general]\ndrivers = wave\n[wave]\nfile = /dev/full\n", f);
  std::fclose(f);
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  setenv("ALSOFT_DRIVERS", "wave", 1);
  const auto reopensEachLoss = [] {
    SoundClip clip = sine("music", 441, 0.5f);
    Services services;
    Scene scene{"Test", 0, services};
    OpenAlAudioDevice device;
    auto music = device.createSource(scene.create("Music"), {&clip, 1.0f, 1.0f, true, false});
    music->play();
    bool lost = false;
    for (int i = 0; i < 400 && device.reopenings() < 2; ++i) {
      device.update();
      lost = lost || !device.connected();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return lost && device.reopenings() >= 2;
  };
  EXPECT_EXIT(std::exit(reopensEachLoss() ? 0 : 1), ::testing::ExitedWithCode(0), "");
  unsetenv("ALSOFT_CONF");
  unsetenv("ALSOFT_DRIVERS");
  std::remove(conf.c_str());
}

}  // namespace
}  // namespace cueless
