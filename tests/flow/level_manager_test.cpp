/*
 * Drives whole test levels through the LevelManager's work: racking the balls, the opening with
 * its sounds and table colours, the level clock, the advert rules, the pause menu and the ways
 * out. Most tests load a scene through the fixture, run a frame so that the opening happens, then
 * call the manager's actions and read the effects from the fake services. Taking the audio records
 * also empties them, so tests drain them before the step they want to observe. Advert counters are
 * static members and carry over from one scene to the next.
 */
#include "flow/LevelManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "fixtures/LevelScene.h"

namespace cueless {
namespace {

using testing::LevelFixture;

// The name of the ball on each rack spot ("" for an empty spot).
std::vector<std::string> rackedNames(Scene& scene, const LevelManager& level) {
  // Starts with 15 empty names, so a spot without a ball stays "". A ball that lies on no rack
  // spot is left out of the result.
  std::vector<std::string> names(15);
  for (Ball* ball : scene.findObjectsOfType<Ball>()) {
    const Vec3 p = ball->object().position();
    for (std::size_t k = 0; k < 15; ++k)
      if (sameVec(p, level.ballPositionArray[k])) names[k] = ball->object().name();
  }
  return names;
}

// What a mode racks: the names fixed on spot 0 (apex) and spot 4 (centre), the prefix that its
// ball names share, and how many spots are filled.
struct RackCase {
  const char* scene;
  std::string apex, centre, prefix;
  int balls;
};

class Racking : public ::testing::TestWithParam<RackCase> {};

TEST_P(Racking, PutsTheFixedTemplatesOnApexAndCentreAndEveryOtherOnceAtRandom) {
  const RackCase c = GetParam();
  LevelFixture level;
  // Must be set before the load that builds the scene. This ball is not part of the rack, yet the
  // manager has to list it, hence the c.balls + 1 below.
  level.data.extraBall = true;
  Scene& scene = level.load(c.scene);
  const auto& manager = level.get<LevelManager>();
  const std::vector<std::string> names = rackedNames(scene, manager);

  EXPECT_EQ(names[0], c.apex);
  EXPECT_EQ(names[4], c.centre);
  // Duplicate names would shrink the set below c.balls. An empty spot would add "", which the
  // prefix check then rejects.
  std::set<std::string> used(names.begin(), names.begin() + c.balls);
  EXPECT_EQ(used.size(), static_cast<std::size_t>(c.balls));  // each template once
  // rfind with position 0 can match only at the start, so this is a starts-with test.
  for (const std::string& n : used) EXPECT_EQ(n.rfind(c.prefix, 0), 0u) << n;
  for (int k = c.balls; k < 15; ++k) EXPECT_EQ(names[k], "") << "spot " << k;
  // The rack's balls and the one already in the scene.
  EXPECT_EQ(manager.ballScripts.size(), static_cast<std::size_t>(c.balls + 1));
  // Each ball's random turn must be a unit quaternion, because any other length would not be a
  // pure rotation.
  for (Ball* ball : scene.findObjectsOfType<Ball>())
    EXPECT_NEAR(glm::length(glm::vec4(ball->object().rotation().x, ball->object().rotation().y,
                                      ball->object().rotation().z, ball->object().rotation().w)),
                1.0f, 1e-5f);
}

// 9Ball fills only spots 0 to 8 and has its own templates, with Nine8 in the centre. The other
// modes fill all 15 spots from the same set.
INSTANTIATE_TEST_SUITE_P(Modes, Racking,
                         ::testing::Values(RackCase{"UK8Ball", "Ball0", "Ball7", "Ball", 15},
                                           RackCase{"US8Ball", "Ball0", "Ball7", "Ball", 15},
                                           RackCase{"RivalReds", "Ball0", "Ball7", "Ball", 15},
                                           RackCase{"Ice", "Ball0", "Ball7", "Ball", 15},
                                           RackCase{"9Ball", "Nine0", "Nine8", "Nine", 9}));

TEST(Racking, DrawsPlacesAndTurnsAfreshAtEveryLoad) {
  LevelFixture level;
  Scene& first = level.load("UK8Ball");
  const auto names = rackedNames(first, level.get<LevelManager>());
  // The names and the turn are kept as copies because the second load replaces the scene they came
  // from.
  const Quat turn = first.find("Ball3")->rotation();
  Scene& second = level.load("UK8Ball");
  EXPECT_NE(rackedNames(second, level.get<LevelManager>()), names);
  EXPECT_NE(second.find("Ball3")->rotation(), turn);
}

// Sandbox has no rack of its own, and the extra ball is not requested here, so both the scene and
// the manager's list must be empty.
TEST(Racking, AnotherBuildIndexRacksNothing) {
  LevelFixture level;
  Scene& scene = level.load("Sandbox");
  EXPECT_TRUE(scene.findObjectsOfType<Ball>().empty());
  EXPECT_TRUE(level.get<LevelManager>().ballScripts.empty());
}

struct OneShot {
  std::string clip, source;
  float volume;
  // Compares the volume exactly as well, so a sound played at the wrong loudness fails the test.
  bool operator==(const OneShot&) const = default;
};

// Empties the engine's audio records, so a second call reports only what was played since. Records
// of other kinds are dropped along the way.
std::vector<OneShot> oneShots(testing::FakeEngine& engine) {
  std::vector<OneShot> shots;
  for (const AudioRecord& r : engine.audio.takeRecords())
    if (r.kind == "oneshot") shots.push_back({r.clip, r.source, r.volume});
  return shots;
}

TEST(Opening, PlaysTheRackAndSwoopSoundsAndSetsTheLevelGoing) {
  LevelFixture level;
  level.load("UK8Ball");
  level.engine.services.clock.setTimeScale(0);  // as a pause left it before a retry
  level.engine.frame();

  // The order matters as well as the volumes: coin and rack at half volume, then the flyby at full
  // volume when the swoop starts.
  EXPECT_EQ(oneShots(level.engine), (std::vector<OneShot>{{"coinInsert", "LevelManager", 0.5f},
                                                          {"ballRack", "LevelManager", 0.5f},
                                                          {"flyby", "LevelManager", 1.0f}}));
  EXPECT_EQ(level.engine.services.clock.timeScale(), 1.0f);
  EXPECT_TRUE(level.get<CameraController>().cameraIsSwooping);
  EXPECT_FALSE(level.ui<UiPanel>("pauseMenuCanvas").enabled);
  EXPECT_FALSE(level.ui<UiPanel>("settingsCanvas").enabled);
  EXPECT_FALSE(level.ui<UiPanel>("controlsCanvas").enabled);
  EXPECT_TRUE(level.engine.scene().find("CountdownCanvas")->activeSelf());
  EXPECT_TRUE(level.engine.scene().find("VirtualJoystick")->activeSelf());
  EXPECT_EQ(level.engine.platform.reclaims, 1);
}

TEST(Opening, WithSoundOffIsSilentButOtherwiseTheSame) {
  LevelFixture level;
  // A stored 1 switches sound off. It is written before the load so that the level starts with it.
  level.engine.prefs.setInt("Sound", 1);
  level.load("UK8Ball");
  level.engine.frame();
  EXPECT_TRUE(oneShots(level.engine).empty());
  EXPECT_TRUE(level.get<CameraController>().cameraIsSwooping);
  EXPECT_TRUE(level.engine.scene().find("VirtualJoystick")->activeSelf());
  EXPECT_EQ(level.engine.platform.reclaims, 1);
}

TEST(Opening, StartsNoSecondSwoopWhileOneRuns) {
  LevelFixture level;
  level.load("UK8Ball");
  auto& camera = level.get<CameraController>();
  // Set between the load and the first frame, so the opening finds a swoop already marked as
  // running and starts neither its own nor the flyby sound.
  camera.cameraIsSwooping = true;
  level.engine.frame();
  EXPECT_EQ(oneShots(level.engine),
            (std::vector<OneShot>{{"coinInsert", "LevelManager", 0.5f}, {"ballRack", "LevelManager", 0.5f}}));
  // Over six seconds of frames, the same span the countdown tests allow for a swoop to hand over.
  level.engine.frames(400);
  EXPECT_TRUE(camera.cameraIsSwooping);  // nothing ended it: it never began
  EXPECT_FALSE(level.get<StartCountdown>().animator->isPlaying());
}

const Rgba kUntouched{0.1f, 0.2f, 0.3f, 1.0f};

struct WoodCase {
  const char* scene;
  Rgba wood;
};

class TableColours : public ::testing::TestWithParam<WoodCase> {};

// Both surfaces are marked before the load, so a wood colour equal to the marker, as expected for
// Ice, means the opening left the wood alone. The trim is painted in Ice too.
TEST_P(TableColours, WoodByModeAndTheTrimBlackWithoutRecords) {
  const WoodCase c = GetParam();
  LevelFixture level;
  level.engine.services.surfaces.get("Wood").setColour(kUntouched);
  level.engine.services.surfaces.get("Metal").setColour(kUntouched);
  level.load(c.scene);
  level.engine.frame();
  EXPECT_EQ(level.engine.services.surfaces.get("Wood").colour(), c.wood);
  EXPECT_EQ(level.engine.services.surfaces.get("Metal").colour(), Rgba::bytes(100, 100, 100));
}

INSTANTIATE_TEST_SUITE_P(Modes, TableColours,
                         ::testing::Values(WoodCase{"UK8Ball", Rgba::bytes(255, 255, 255)},
                                           WoodCase{"US8Ball", Rgba::bytes(150, 0, 0)},
                                           WoodCase{"9Ball", Rgba::bytes(0, 0, 0)},
                                           WoodCase{"RivalReds", Rgba::bytes(150, 0, 0)},
                                           WoodCase{"Ice", kUntouched}));

// The mode names whose records are stored, which need not be the scene that is loaded. A negative
// record is not written at all.
struct TrimCase {
  const char* scene;
  const char* mode;
  float bestTime;  // < 0: left at its default
  int bestScore;   // < 0: absent
  Rgba trim;
};

class TrimColour : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimColour, IsTheMedalThatBothRecordsReach) {
  const TrimCase c = GetParam();
  LevelFixture level;
  // Builds the stored key from the mode, for example "BestTime9Ball", and writes it before the
  // load because the opening picks the trim.
  if (c.bestTime >= 0) level.engine.prefs.setFloat(std::string("BestTime") + c.mode, c.bestTime);
  if (c.bestScore >= 0) level.engine.prefs.setInt(std::string("BestScore") + c.mode, c.bestScore);
  level.load(c.scene);
  level.engine.frame();
  EXPECT_EQ(level.engine.services.surfaces.get("Metal").colour(), c.trim);
}

// kBlack is the standard trim, a dark grey of 100 in each channel, and not pure black.
const Rgba kGold = Rgba::bytes(255, 150, 0), kSilver = Rgba::bytes(200, 200, 200),
           kBronze = Rgba::bytes(150, 50, 0), kBlack = Rgba::bytes(100, 100, 100);

// The weaker of the two records decides. With 300 points, 59.9 s gives gold but 60.0 s only
// silver; 299 points at 74.9 s is silver too. A time of 10 s cannot lift 150 points above bronze
// or 99 points above the standard trim, and 1000 points cannot lift 99 s above bronze.
INSTANTIATE_TEST_SUITE_P(
    Table, TrimColour,
    ::testing::Values(TrimCase{"UK8Ball", "UK8Ball", -1, -1, kBlack},  // no records yet
                      TrimCase{"UK8Ball", "UK8Ball", 59.9f, 300, kGold},
                      TrimCase{"UK8Ball", "UK8Ball", 60.0f, 300, kSilver},  // time not under
                      TrimCase{"9Ball", "9Ball", 74.9f, 299, kSilver},
                      TrimCase{"RivalReds", "RivalReds", 10.0f, 150, kBronze},
                      TrimCase{"Ice", "Ice", 99.0f, 1000, kBronze},
                      TrimCase{"US8Ball", "US8Ball", 10.0f, 99, kBlack},
                      TrimCase{"US8Ball", "UK8Ball", 10.0f, 500, kBlack}));  // another mode's

// The marker must survive the first frame, when the other scenes get their trim painted.
TEST(Opening, SandboxColoursNothing) {
  LevelFixture level;
  level.engine.services.surfaces.get("Metal").setColour(kUntouched);
  level.load("Sandbox");
  level.engine.frame();
  EXPECT_EQ(level.engine.services.surfaces.get("Metal").colour(), kUntouched);
}

TEST(LevelClock, DisplayFormat) {
  LevelFixture level;
  level.load("UK8Ball");
  auto& manager = level.get<LevelManager>();
  for (auto [seconds, shown] :
       {std::pair{0.0f, "00"}, {7.4f, "07"}, {59.5f, "60"}, {125.2f, "125"}, {0.5f, "01"}}) {
    manager.levelTime = seconds;
    manager.TimeCount();
    EXPECT_EQ(level.ui<TextLabel>("timerText").text, shown) << seconds;
  }
}

// Skips the swoop and the countdown: play is allowed from the first frame.
void startPlaying(LevelFixture& level, const char* scene = "UK8Ball") {
  level.load(scene);
  // Has to come before the first frame. The opening then starts no swoop, so no countdown follows
  // that could interfere with the flag set by hand below.
  level.get<CameraController>().cameraIsSwooping = true;
  level.engine.frame();
  level.get<LevelManager>().countdownDone = true;
}

TEST(LevelClock, RunsOnlyAfterTheCountdownAndTicksOnceASecond) {
  LevelFixture level;
  level.load("UK8Ball");
  level.get<CameraController>().cameraIsSwooping = true;  // no swoop, so no countdown either
  auto& manager = level.get<LevelManager>();
  // 300 frames make 5 s. The advert timer counts them although the level clock is still held at
  // zero.
  level.engine.frames(60 * 5);
  EXPECT_EQ(manager.levelTime, 0.0f);
  EXPECT_NEAR(LevelManager::timeSinceLastAd, 5.0f, 0.02f);

  manager.countdownDone = true;
  level.engine.frames(90);
  EXPECT_NEAR(manager.levelTime, 1.5f, 1e-3f);
  const std::string shown = level.ui<TextLabel>("timerText").text;
  level.engine.frame();
  EXPECT_EQ(level.ui<TextLabel>("timerText").text, shown);  // no tick between whole seconds
  // That makes 90 + 1 + 30 = 121 frames since play was allowed, just over 2 s, so the tick at the
  // second whole second has happened.
  level.engine.frames(30);
  EXPECT_EQ(level.ui<TextLabel>("timerText").text, "02");
}

// The starts and seconds counted since the last advert point, and whether an advert is ready. The
// last field says whether this start should be an advert point, which does not depend on
// readiness.
struct AdCase {
  int loads;
  float seconds;
  bool ready;
  bool point;
};

class AdvertPolicy : public ::testing::TestWithParam<AdCase> {};

// The log without the wiring lines of the small test level (it has no HUD).
std::vector<std::string> gameLines(const std::vector<std::string>& log) {
  // Keeps the order of the remaining lines, so tests can compare the whole log with an exact list.
  std::vector<std::string> lines;
  for (const std::string& line : log)
    if (line.rfind("wiring: ", 0) != 0) lines.push_back(line);
  return lines;
}

TEST_P(AdvertPolicy, AtALevelStart) {
  const AdCase c = GetParam();
  LevelFixture level;
  // The counters are written before the load because the opening reads them. Starting the watched
  // count at 4 lets the test tell adding one from setting it to one.
  LevelManager::levelLoadCount = c.loads;
  LevelManager::timeSinceLastAd = c.seconds;
  LevelManager::adsWatchedThisPlay = 4;
  level.engine.ads.ready = c.ready;
  level.load("UK8Ball");
  level.engine.frame();

  const bool shown = c.point && c.ready;
  EXPECT_EQ(level.engine.ads.shown, shown ? 1 : 0);
  EXPECT_EQ(LevelManager::adsWatchedThisPlay, shown ? 5 : 4);
  EXPECT_EQ(gameLines(level.engine.log.lines),
            shown ? std::vector<std::string>{"ads watched = 5"} : std::vector<std::string>{});
  // An advert point resets both counters even when no advert was ready. Otherwise the start is
  // counted, and in either case the first frame adds its 1/60 s to the timer.
  EXPECT_EQ(LevelManager::levelLoadCount, c.point ? 0 : c.loads + 1);
  EXPECT_NEAR(LevelManager::timeSinceLastAd, c.point ? 1.0f / 60 : c.seconds + 1.0f / 60, 1e-3f);
}

// The cases sit on both sides of two limits: 180 s is enough after any number of starts, while 120
// s needs at least 3 counted starts. So 2 starts with 179.9 s and 3 starts with 119.9 s are not
// yet advert points.
INSTANTIATE_TEST_SUITE_P(Table, AdvertPolicy,
                         ::testing::Values(AdCase{0, 0, true, false},  // the first start of a run
                                           AdCase{2, 179.9f, true, false}, AdCase{0, 180, true, true},
                                           AdCase{2, 120, true, false}, AdCase{3, 119.9f, true, false},
                                           AdCase{3, 120, true, true}, AdCase{7, 500, true, true},
                                           AdCase{3, 120, false, true}));  // reset, nothing shown

TEST(AdvertPolicy, CountsRetriesAndLevelTimeAcrossStarts) {
  LevelFixture level;
  level.engine.ads.ready = true;
  level.load("UK8Ball");
  level.engine.frame();
  // Three starts, 60 s of level time each (the countdown does not matter).
  for (int start = 0; start < 3; ++start) {
    // 180 frames of a third of a second give 60 s. The first start and two retries bring the count
    // to 3, and the third retry finds the limits reached and resets it to 0.
    level.engine.frames(180, 1.0f / 3);
    level.get<LevelManager>().Retry();
    level.engine.frame();  // the retry takes effect
    level.engine.frame();  // its opening
  }
  // The third retry came 180 s after the run began: an advert point.
  EXPECT_EQ(level.engine.ads.shown, 1);
  EXPECT_EQ(LevelManager::levelLoadCount, 0);
}

TEST(PauseMenu, PausesWithItsSoundsAndResumesCuttingTheSharedSourceASecondLater) {
  LevelFixture level;
  startPlaying(level);
  auto& manager = level.get<LevelManager>();
  auto& records = level.engine.audio;
  // Drops the sounds of the opening so that only those of the pause are compared. The reclaim
  // count is kept as a baseline for the same reason, since the opening already made one.
  records.takeRecords();
  const int reclaims = level.engine.platform.reclaims;

  manager.TogglePauseMenu();
  EXPECT_EQ(level.engine.services.clock.timeScale(), 0.0f);
  EXPECT_FALSE(level.engine.scene().find("VirtualJoystick")->activeSelf());
  EXPECT_TRUE(level.ui<UiPanel>("pauseMenuCanvas").enabled);
  EXPECT_TRUE(level.ui<UiPanel>("highScoreLevelCanvas").enabled);
  EXPECT_FALSE(level.ui<UiPanel>("settingsCanvas").enabled);
  EXPECT_EQ(level.engine.platform.reclaims, reclaims + 1);
  std::vector<std::string> actions;
  for (const AudioRecord& r : records.takeRecords())
    actions.push_back(r.kind + ":" + r.clip + "@" + r.source);
  // The two sounds come from the manager's own source, while the countdown's source is paused
  // rather than stopped, so that Resume can let it carry on.
  EXPECT_EQ(actions, (std::vector<std::string>{"oneshot:menuSelectGlass@LevelManager",
                                               "oneshot:chalkCue@LevelManager", "pause:@StartCountdown"}));

  manager.Resume();
  EXPECT_EQ(level.engine.services.clock.timeScale(), 1.0f);
  EXPECT_TRUE(level.engine.scene().find("VirtualJoystick")->activeSelf());
  EXPECT_FALSE(level.ui<UiPanel>("pauseMenuCanvas").enabled);
  EXPECT_FALSE(level.ui<UiPanel>("highScoreLevelCanvas").enabled);
  actions.clear();
  for (const AudioRecord& r : records.takeRecords())
    actions.push_back(r.kind + ":" + r.clip + "@" + r.source);
  EXPECT_EQ(actions,
            (std::vector<std::string>{"oneshot:menuSelectGlass@LevelManager", "resume:@StartCountdown"}));

  // 59 frames stay just short of a second after Resume and must bring no new record. Two more make
  // 61, past the second at which the manager's source is stopped.
  level.engine.frames(59);
  EXPECT_TRUE(records.takeRecords().empty());
  level.engine.frames(2);
  const auto later = records.takeRecords();
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].kind + "@" + later[0].source, "stop@LevelManager");
}

TEST(PauseMenu, WithSoundOffPlaysNothingAndStopsNothing) {
  LevelFixture level;
  level.engine.prefs.setInt("Sound", 1);
  startPlaying(level);
  auto& manager = level.get<LevelManager>();
  level.engine.audio.takeRecords();
  manager.TogglePauseMenu();
  // The second call closes the menu again, which is why a resume follows the pause in the records.
  manager.TogglePauseMenu();
  manager.FloorHitAudio();
  // Two seconds, well past the delay after which the manager's source would be stopped with sound
  // on.
  level.engine.frames(120);
  std::vector<std::string> kinds;
  for (const AudioRecord& r : level.engine.audio.takeRecords()) kinds.push_back(r.kind);
  EXPECT_EQ(kinds, (std::vector<std::string>{"pause", "resume"}));  // the countdown's own source
}

TEST(PauseMenu, HoldsEverythingThatRunsOnGameTime) {
  LevelFixture level;
  startPlaying(level);
  auto& manager = level.get<LevelManager>();
  level.engine.frames(150);  // 2.5 s: the clock shows 02, the record panel is still up
  auto& fader = level.ui<UiFader>("highScoreLevel");
  manager.TogglePauseMenu();
  const float clock = manager.levelTime, advert = LevelManager::timeSinceLastAd;
  // Ten seconds of frames would take the record panel far past its five-second stay and one-second
  // fade if it ran on real time. It must still be up and opaque.
  level.engine.frames(600);
  EXPECT_EQ(manager.levelTime, clock);
  EXPECT_EQ(LevelManager::timeSinceLastAd, advert);
  EXPECT_EQ(level.ui<TextLabel>("timerText").text, "02");
  EXPECT_EQ(fader.alpha, 1.0f);
  EXPECT_TRUE(level.ui<UiPanel>("highScoreLevelCanvas").enabled);

  manager.Resume();
  EXPECT_FALSE(level.ui<UiPanel>("highScoreLevelCanvas").enabled);  // hidden at once
  // 30 frames add exactly the 0.5 s expected, so nothing from the paused stretch is made up
  // afterwards.
  level.engine.frames(30);
  EXPECT_NEAR(manager.levelTime, clock + 0.5f, 1e-3f);
}

TEST(PauseMenu, SettingsAndControlsScreensGoThereAndBackStillPaused) {
  LevelFixture level;
  startPlaying(level);
  auto& manager = level.get<LevelManager>();
  manager.TogglePauseMenu();
  // Clears the pause sounds, leaving just the menu clicks: two screens, each opened and closed,
  // make the four expected at the end.
  level.engine.takeOneShots();
  for (const char* screen : {"settingsCanvas", "controlsCanvas"}) {
    const bool settings = std::string(screen) == "settingsCanvas";
    settings ? manager.Settings() : manager.Controls();
    EXPECT_TRUE(level.ui<UiPanel>(screen).enabled);
    EXPECT_FALSE(level.ui<UiPanel>("pauseMenuCanvas").enabled);
    EXPECT_FALSE(level.ui<UiPanel>("highScoreLevelCanvas").enabled);
    // The same action that opened the screen closes it and brings back both the pause menu and the
    // record panel.
    settings ? manager.Settings() : manager.Controls();
    EXPECT_FALSE(level.ui<UiPanel>(screen).enabled);
    EXPECT_TRUE(level.ui<UiPanel>("pauseMenuCanvas").enabled);
    EXPECT_TRUE(level.ui<UiPanel>("highScoreLevelCanvas").enabled);
    EXPECT_EQ(level.engine.services.clock.timeScale(), 0.0f);
  }
  EXPECT_EQ(level.engine.takeOneShots(), (std::vector<std::string>(4, "menuSelect")));
}

TEST(Exits, RetryReloadsTheSameLevelAndItsOpeningUnpauses) {
  LevelFixture level;
  startPlaying(level, "9Ball");
  auto& manager = level.get<LevelManager>();
  manager.TogglePauseMenu();
  level.engine.takeOneShots();
  manager.Retry();
  EXPECT_EQ(level.engine.takeOneShots(), std::vector<std::string>{"menuSelect"});
  // This frame only carries out the reload. The new level's opening runs in the next one, and that
  // is what sets the time scale back to 1.
  level.engine.frame();
  EXPECT_EQ(level.engine.scene().buildIndex(), 3);
  // Fetched anew, because the manager reference taken above belongs to the scene that the retry
  // replaced.
  EXPECT_EQ(level.get<LevelManager>().levelTime, 0.0f);
  level.engine.frame();
  EXPECT_EQ(level.engine.services.clock.timeScale(), 1.0f);
}

TEST(Exits, ExitToMenuLeavesTheSharedTableSurfacesStandard) {
  LevelFixture level;
  startPlaying(level, "US8Ball");
  auto& manager = level.get<LevelManager>();
  // Gives the trim a colour that is certainly not standard. The wood already has US8Ball's dark
  // red, so the menu would inherit both if leaving did not reset them.
  manager.SetTableMetalGold();
  EXPECT_EQ(level.engine.services.surfaces.get("Metal").colour(), Rgba::bytes(255, 150, 0));
  manager.ExitToMenu();
  level.engine.frame();
  EXPECT_EQ(level.engine.scene().name(), "MainMenu");
  EXPECT_EQ(level.engine.services.surfaces.get("Metal").colour(), Rgba::bytes(100, 100, 100));
  EXPECT_EQ(level.engine.services.surfaces.get("Wood").colour(), Rgba::bytes(255, 255, 255));
}

TEST(RecordPanel, StaysFiveSecondsFadesOverOneThenSwitchesOffAtFullAlpha) {
  LevelFixture level;
  level.load("UK8Ball");
  auto& fader = level.ui<UiFader>("highScoreLevel");
  auto& panel = level.ui<UiPanel>("highScoreLevelCanvas");
  level.engine.frame();
  // With the opening frame this makes 300 frames, exactly 5 s, so the panel is about to fade but
  // still opaque.
  level.engine.frames(299);
  EXPECT_EQ(fader.alpha, 1.0f);
  level.engine.frames(31);  // halfway through the fade
  EXPECT_NEAR(fader.alpha, 0.5f, 0.05f);
  EXPECT_TRUE(panel.enabled);
  // Now 62 frames into a fade of 60. The alpha must be back at 1 by then, because the pause menu
  // shows this same panel again and it would otherwise be invisible.
  level.engine.frames(31);
  EXPECT_FALSE(panel.enabled);
  EXPECT_EQ(fader.alpha, 1.0f);
}

TEST(FinishResults, TheHideButtonHidesAndShowsWithAFaintOrOpaqueIcon) {
  LevelFixture level;
  startPlaying(level);
  auto& results = level.ui<UiPanel>("finishResultsCanvas");
  auto& icon = level.ui<UiImage>("hideIcon");
  auto& manager = level.get<LevelManager>();
  results.enabled = true;  // as the finish shows it
  manager.ToggleFinishResults();
  EXPECT_FALSE(results.enabled);
  // The icon stays white and only its alpha changes, from 255 to 100, so the button can still be
  // seen and pressed to bring the results back.
  EXPECT_EQ(icon.colour, Rgba::bytes(255, 255, 255, 100));
  manager.ToggleFinishResults();
  EXPECT_TRUE(results.enabled);
  EXPECT_EQ(icon.colour, Rgba::bytes(255, 255, 255, 255));
}

}  // namespace
}  // namespace cueless
