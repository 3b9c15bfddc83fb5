#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "app/host/PlayerAway.h"
#include "app/host/SimRunner.h"
#include "core/Audio.h"
#include "core/Scene.h"
#include "core/Ui.h"
#include "engine/input/WindowSight.h"
#include "flow/LevelManager.h"
#include "scoring/ScoreManager.h"

namespace cueless {
namespace {

// A moment of the game, reached by a scenario script from the menu.
struct Moment {
  const char* what;
  std::string script;
  bool inPlay;  // a level after its countdown, before its results, not paused
};

std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::vector<Moment>& moments() {
  static const std::vector<Moment> all{
      {"the menu", "frames 5\n", false},
      {"the camera swoop", "load UK8Ball\nframes 30\n", false},
      {"the countdown", "load UK8Ball\nseconds 7\n", false},
      {"a level in play", "load UK8Ball\nseconds 10\n", true},
      {"the pause menu", "load UK8Ball\nseconds 10\nkey escape down\nframes 1\nkey escape up\nframes 1\n",
       false},
      {"the pause menu's settings",
       "load UK8Ball\nseconds 10\nkey escape down\nframes 1\nkey escape up\nframes 1\ntap "
       "settingsButton\nframes 2\n",
       false},
      {"the results", fileText("tests/scenarios/levels/9Ball.sim") + "seconds 2\n", false},
  };
  return all;
}

SDL_Event windowEvent(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  return e;
}

// The events go through SDL's own queue, as the window's do, and on to the game.
void deliver(PlayerAway& away, const std::vector<SDL_WindowEventID>& ids) {
  for (SDL_WindowEventID id : ids) {
    SDL_Event e = windowEvent(id);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) away.see(windowSight(e));
}

class PlayerAwayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

  // Plays the script on a fresh game, as `cueless sim` would.
  void reach(const std::string& script) {
    HostOptions options;
    options.headless = true;  // recorded sound, a fresh preference file
    host_ = std::make_unique<GameHost>(options);
    runner_ = std::make_unique<SimRunner>(*host_, 60, out_, err_);
    std::istringstream in(script);
    const SimScript parsed = parseSimScript(in, host_->loader().names(), host_->loader().buildIndices());
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front().what;
    ASSERT_EQ(runner_->run(parsed), 0) << err_.str();
    away_ = std::make_unique<PlayerAway>(*host_);
  }
  LevelManager* level() { return host_->runtime().scene()->findObjectOfType<LevelManager>(); }
  bool pauseMenuShown() {
    LevelManager* l = level();
    return l && l->pauseMenuCanvas->enabled;
  }
  float timeScale() { return host_->services().clock.timeScale(); }
  float volume() { return host_->services().audio->volume(); }

  std::ostringstream out_, err_;
  std::unique_ptr<GameHost> host_;
  std::unique_ptr<SimRunner> runner_;
  std::unique_ptr<PlayerAway> away_;
};

// Each moment of the game, with each way of looking away and then coming back: only a level in
// play opens its pause menu, it stays paused after the player returns, and its clock stands.
TEST_F(PlayerAwayTest, OnlyALevelInPlayPausesAndStaysPausedOnReturn) {
  const std::vector<std::pair<const char*, SDL_WindowEventID>> looks{
      {"focus lost", SDL_WINDOWEVENT_FOCUS_LOST},
      {"minimised", SDL_WINDOWEVENT_MINIMIZED},
      {"hidden", SDL_WINDOWEVENT_HIDDEN},
  };
  const std::vector<SDL_WindowEventID> back{SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN,
                                            SDL_WINDOWEVENT_FOCUS_GAINED};
  for (const Moment& moment : moments()) {
    for (const auto& [look, id] : looks) {
      SCOPED_TRACE(std::string(moment.what) + ", " + look);
      reach(moment.script);
      const std::string scene = host_->runtime().scene()->name();
      const float scaleBefore = timeScale();
      const bool shownBefore = pauseMenuShown();
      const bool settingsBefore = level() && level()->settingsCanvas->enabled;
      if (std::string(moment.what) == "the results") {
        ASSERT_TRUE(level()->scoreManager->levelComplete);
      }

      deliver(*away_, {id});
      EXPECT_EQ(pauseMenuShown(), moment.inPlay || shownBefore);
      EXPECT_EQ(timeScale(), moment.inPlay ? 0.0f : scaleBefore);
      deliver(*away_, back);
      const float clock = level() ? level()->levelTime : 0;
      runner_->runFrames(30);

      EXPECT_EQ(host_->runtime().scene()->name(), scene);
      EXPECT_EQ(pauseMenuShown(), moment.inPlay || shownBefore) << "after coming back";
      EXPECT_EQ(timeScale(), moment.inPlay ? 0.0f : scaleBefore) << "after coming back";
      if (level()) {
        EXPECT_EQ(level()->settingsCanvas->enabled, settingsBefore);
      }
      if (moment.inPlay) {
        EXPECT_EQ(level()->levelTime, clock) << "the clock ran on while paused";
      }
    }
  }
}

// The sound is off while the window is out of sight, and back as the game had it when the
// window returns; a lost focus alone leaves it on.
TEST_F(PlayerAwayTest, SoundIsOffOnlyWhileTheWindowIsOutOfSight) {
  struct Case {
    const char* what;
    float gameVolume;  // as the game's sound setting left it
    SDL_WindowEventID away, back;
    float whileAway;
  };
  const Case cases[] = {
      {"minimised and restored", 1, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, 0},
      {"hidden and shown", 1, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, 0},
      {"focus lost and gained", 1, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, 1},
      {"the sound switched off, hidden and shown", 0, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, 0},
  };
  reach("frames 5\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_->services().audio->setVolume(c.gameVolume);
    deliver(*away_, {c.away});
    EXPECT_EQ(volume(), c.whileAway);
    deliver(*away_, {c.back});
    EXPECT_EQ(volume(), c.gameVolume);
    EXPECT_FALSE(away_->hidden());
  }
  // Hidden twice and shown once (a minimised window that is also hidden): back as it was.
  host_->services().audio->setVolume(1);
  deliver(*away_, {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN});
  deliver(*away_, {SDL_WINDOWEVENT_SHOWN});
  EXPECT_EQ(volume(), 1.0f);
}

// The keys that switch full screen: F11 and Enter with Alt, and never a held key's repeat or a
// plain Enter, which the game's buttons hear.
TEST(WindowSight, FullScreenKeys) {
  struct Case {
    SDL_Scancode code;
    Uint16 mod;
    Uint8 repeat;
    bool toggles;
  };
  const Case cases[] = {
      {SDL_SCANCODE_F11, KMOD_NONE, 0, true},      {SDL_SCANCODE_RETURN, KMOD_LALT, 0, true},
      {SDL_SCANCODE_KP_ENTER, KMOD_RALT, 0, true}, {SDL_SCANCODE_RETURN, KMOD_NONE, 0, false},
      {SDL_SCANCODE_F11, KMOD_NONE, 1, false},     {SDL_SCANCODE_RETURN, KMOD_LALT, 1, false},
      {SDL_SCANCODE_SPACE, KMOD_LALT, 0, false},   {SDL_SCANCODE_RETURN, KMOD_LCTRL, 0, false},
  };
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = c.code;
    e.key.keysym.mod = c.mod;
    e.key.repeat = c.repeat;
    EXPECT_EQ(isFullScreenKey(e), c.toggles) << SDL_GetScancodeName(c.code) << " mod " << c.mod;
    e.type = SDL_KEYUP;
    EXPECT_FALSE(isFullScreenKey(e)) << "a key let go";
  }
}

}  // namespace
}  // namespace cueless
