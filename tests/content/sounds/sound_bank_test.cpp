#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "content/sounds/SoundBank.h"

namespace cueless {
namespace {

// The order counts, since it is compared as a whole with names(). The thread test also relies on
// there being 23 names.
const std::vector<std::string> kNames{
    "ballHit",  "tableHit",     "woodHit",         "metalHit",      "pocketSink", "tableMechanism",
    "goodPot",  "foulPot",      "countdown",       "flyby",         "coinInsert", "ballRack",
    "chalkCue", "menuSelect",   "menuSelectGlass", "floorHit",      "ballDrop",   "jump",
    "fire",     "applauseSoft", "applauseMedium",  "applauseCheer", "menuMusic"};
// These repeat, so they are excused from the quiet-ends test and held to the seam test instead.
const std::vector<std::string> kLoops{"fire", "menuMusic"};

// Built once: the bank is the same for every test (the determinism test builds its own).
const SoundBank& bank() {
  static const SoundBank shared;
  return shared;
}

// Root mean square over the half-open range [from, to), 0 when it is empty; `to` must not exceed
// the size. Samples 3 and 4 give sqrt(25 / 2), about 3.54.
double rms(const std::vector<short>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / (to - from)) : 0;
}

// Widened to int because -32768 has no positive counterpart in a 16-bit short.
int peak(const SoundClip& c) {
  int top = 0;
  for (short s : c.samples) top = std::max(top, std::abs(int(s)));
  return top;
}

// A rough measure of brightness: sign changes per second, with 0 counted as positive. A steady 440
// Hz tone gives about 880.
double crossingsPerSecond(const SoundClip& c) {
  int n = 0;
  for (std::size_t i = 1; i < c.samples.size(); ++i) n += (c.samples[i - 1] < 0) != (c.samples[i] < 0);
  return n / c.length();
}

TEST(SoundBank, HoldsEveryClipByNameAndRefusesOthers) {
  EXPECT_EQ(bank().names(), kNames);
  for (const std::string& name : kNames) EXPECT_EQ(bank().get(name).name, name);
  EXPECT_THROW(bank().get("jumpCueHit"), std::out_of_range);
  EXPECT_THROW(bank().get(""), std::out_of_range);
}

TEST(SoundBank, EveryClipIsAudibleUnclippedMonoAtTheGameRate) {
  for (const std::string& name : kNames) {
    SCOPED_TRACE(name);
    const SoundClip& c = bank().get(name);
    ASSERT_FALSE(c.samples.empty());
    EXPECT_EQ(c.sampleRate, 44100);
    EXPECT_FLOAT_EQ(c.length(), float(c.samples.size()) / 44100.0f);
    // With the next check this keeps each peak between 13107 and 29490.
    EXPECT_GT(peak(c), 32767 * 0.4);
    EXPECT_LE(peak(c), 32767 * 0.9);  // headroom: no clip reaches full scale
    EXPECT_GT(rms(c.samples, 0, c.samples.size()), 300);
  }
}

TEST(SoundBank, OneShotsStartAndEndInSilence) {
  for (const std::string& name : kNames) {
    if (std::count(kLoops.begin(), kLoops.end(), name)) continue;
    SCOPED_TRACE(name);
    const auto& s = bank().get(name).samples;
    EXPECT_LE(std::abs(s.front()), 300);
    EXPECT_LE(std::abs(s.back()), 50);  // a tail cut off mid-sound would click
  }
}

// Across the seam from the end back to the start, the step and the change of
// slope are no larger than elsewhere near it.
void expectSeamless(const SoundClip& c) {
  const auto& s = c.samples;
  const long n = static_cast<long>(s.size());
  // Wraps any index into the clip. In C++ the remainder keeps the sign, hence the added n: with n
  // = 100, index -1 becomes 99, the last sample.
  auto at = [&](long i) { return double(s[((i % n) + n) % n]); };
  double step = 0, bend = 0;
  // Takes the largest step and bend within 2000 samples either side of the seam, about 45 ms each
  // way, as the yardstick for the seam itself.
  for (long i = -2000; i < 2000; ++i) {
    if (i == -1 || i == 0) continue;  // the seam itself
    step = std::max(step, std::abs(at(i + 1) - at(i)));
    // The second difference: 10, 20, 30 bends by 0, while 10, 20, 10 bends by 20.
    bend = std::max(bend, std::abs(at(i + 1) - 2 * at(i) + at(i - 1)));
  }
  EXPECT_LE(std::abs(at(0) - at(-1)), step);
  EXPECT_LE(std::abs(at(0) - 2 * at(-1) + at(-2)), bend);
  EXPECT_LE(std::abs(at(1) - 2 * at(0) + at(-1)), bend);
}

TEST(SoundBank, LoopsJoinTheirEndToTheirStart) {
  for (const std::string& name : kLoops) {
    SCOPED_TRACE(name);
    expectSeamless(bank().get(name));
  }
}

TEST(SoundBank, MenuMusicIsALongLoopThatNeverFallsSilent) {
  const SoundClip& music = bank().get("menuMusic");
  EXPECT_GE(music.length(), 30.0f);
  // One-second windows that overlap by half, so a gap straddling two whole seconds still falls
  // largely inside one window.
  for (std::size_t from = 0; from + 44100 <= music.samples.size(); from += 22050)
    ASSERT_GT(rms(music.samples, from, from + 44100), 1000) << "silent second at " << from / 44100.0 << " s";
}

TEST(SoundBank, SoundsOfHardSmallThingsAreBrighterThanDullBigOnes) {
  const std::vector<std::pair<std::string, std::string>> brighterThan{{"ballHit", "tableHit"},
                                                                      {"ballHit", "floorHit"},
                                                                      {"metalHit", "woodHit"},
                                                                      {"coinInsert", "ballDrop"},
                                                                      {"menuSelectGlass", "tableMechanism"},
                                                                      {"chalkCue", "pocketSink"}};
  for (const auto& [bright, dull] : brighterThan)
    EXPECT_GT(crossingsPerSecond(bank().get(bright)), 2 * crossingsPerSecond(bank().get(dull)))
        << bright << " vs " << dull;
}

TEST(SoundBank, IsTheSameEveryTimeItIsBuilt) {
  const SoundBank again;
  for (const std::string& name : kNames) EXPECT_EQ(again.get(name).samples, bank().get(name).samples) << name;
}

// Scenes on several threads asking at once, each in its own order, while the
// bank's workers make the rest: every clip comes out whole, one address a name.
TEST(SoundBank, ClipsAskedFromManyThreadsAtOnceAreWholeAndShared) {
  const SoundBank fresh;
  std::vector<std::vector<const SoundClip*>> seen(4);
  {
    // Each thread appends only to its own inner vector and the outer one is never resized, so no
    // lock is needed. The jthreads join as this block closes, before `seen` is read.
    std::vector<std::jthread> askers;
    for (std::size_t t = 0; t < seen.size(); ++t)
      askers.emplace_back([&, t] {
        for (std::size_t k = 0; k < kNames.size(); ++k) {
          // Thread t starts at name t and moves on by 2t + 1 names: thread 1 asks for 1, 4, ...
          // 22, 2 and so on. The strides 1, 3, 5 and 7 share no factor with 23, so each thread
          // visits every name once; a count divisible by one of them would make a thread repeat
          // some names and skip others.
          const std::string& name = kNames[(k * (2 * t + 1) + t) % kNames.size()];
          seen[t].push_back(&fresh.get(name));
        }
      });
  }
  for (const auto& clips : seen)
    for (const SoundClip* clip : clips) {
      // Compares addresses, not contents: every asker must have been handed the same clip object.
      EXPECT_EQ(clip, &fresh.get(clip->name));
      EXPECT_EQ(clip->samples, bank().get(clip->name).samples) << clip->name;
    }
}

// A level asks for its clips and never for the menu music: the bank's workers, done with the rest,
// leave the music unmade (half the bank's memory) until the menu asks for it.
TEST(SoundBank, TheMenuMusicIsMadeOnlyWhenAskedFor) {
  const SoundBank level;
  std::size_t asked = 0;
  for (const std::string& name : kNames)
    if (name != "menuMusic") asked += level.get(name).samples.size() * sizeof(short);
  // Time enough for a worker to make the music, were it theirs to make (tens of milliseconds).
  for (int i = 0; i < 50 && level.bytesHeld() == asked; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(level.bytesHeld(), asked);
  const SoundClip& music = level.get("menuMusic");
  EXPECT_EQ(music.samples, bank().get("menuMusic").samples);
  EXPECT_EQ(level.bytesHeld(), asked + music.samples.size() * sizeof(short));
}

// A released clip frees its samples and is made again, the same and at the same address, when next
// asked for: the devices that cache it by address keep finding it.
TEST(SoundBank, AReleasedClipIsMadeAgainTheSame) {
  SoundBank own;
  for (const std::string name : {"menuMusic", "ballHit"}) {
    const SoundClip& first = own.get(name);
    const std::size_t held = own.bytesHeld();
    const std::size_t size = first.samples.size() * sizeof(short);
    own.release(name);
    EXPECT_EQ(own.bytesHeld(), held - size) << name;
    EXPECT_TRUE(first.samples.empty()) << name;
    const SoundClip& again = own.get(name);
    EXPECT_EQ(&again, &first) << name;
    EXPECT_EQ(again.samples, bank().get(name).samples) << name;
    EXPECT_EQ(own.bytesHeld(), held) << name;
  }
  own.release("noSuchClip");  // ignored
}

// Destroys a bank right after construction, and in the middle round after a single clip has been
// asked for. A destructor that hung or crashed would show up here.
TEST(SoundBank, ABankDroppedAtOnceLeavesNoWorkBehind) {
  for (int i = 0; i < 3; ++i) {
    const SoundBank dropped;
    if (i == 1) {
      EXPECT_EQ(dropped.get("ballHit").samples, bank().get("ballHit").samples);
    }
  }
}

}  // namespace
}  // namespace cueless
