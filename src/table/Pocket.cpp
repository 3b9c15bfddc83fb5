/*
 * Watches balls enter and leave the pocket's zone and applies the rules of the current game. Entry
 * only starts the sink sounds; scoring waits for the exit, where a ball no higher than the
 * pocket's own position counts as potted and is passed to the handler for the rule family. The
 * handler scores it and either destroys it or sends it back through its Ball script, in which case
 * returnSound replaces the rest of the sink sounds. Balls are looked up by tag at the first frame,
 * which relies on Ball having rewritten the tags at creation.
 */
#include "table/Pocket.h"

#include "core/AnimPlayer.h"
#include "core/Audio.h"
#include "core/FieldWriter.h"
#include "core/Scene.h"
#include "core/Ui.h"
#include "core/Wiring.h"
#include "flow/GameController.h"
#include "flow/LevelManager.h"
#include "flow/MainMenu.h"
#include "scoring/ScoreManager.h"
#include "settings/Settings.h"
#include "table/Ball.h"

namespace cueless {

namespace {
constexpr int kLastNumbered = 8;  // balls 1 to 8 come before the 9
constexpr int kNine = 9;
}  // namespace

void Pocket::onCreate() {
  Scene& s = scene();
  gameController = s.findObjectOfType<GameController>();
  levelManager = s.findObjectOfType<LevelManager>();
  scoreManager = s.findObjectOfType<ScoreManager>();
  settings = s.findObjectOfType<Settings>();
  if (gameController && gameController->mode->rules == RuleFamily::MenuTable)
    mainMenu = s.findObjectOfType<MainMenu>();
  source = object().source();
}

void Pocket::onFirstFrame() {
  const RuleFamily rules = gameController ? gameController->mode->rules : RuleFamily::None;
  if (gameController && gameController->mode->hasBlack()) {
    black = scene().findWithTag(gameController->BlackBall);
    ballBlackScript = black ? black->get<Ball>() : nullptr;
  } else if (rules == RuleFamily::NineBall) {
    // Pointers to the nine members let the loop fill them by number: n = 9 writes US9BallScript
    // through scripts[8]. A ball that isn't found leaves null, which the handlers test before a
    // respawn.
    Ball** scripts[] = {&US1BallScript, &US2BallScript, &US3BallScript, &US4BallScript, &US5BallScript,
                        &US6BallScript, &US7BallScript, &US8BallScript, &US9BallScript};
    for (int n = 1; n <= kNine; ++n) {
      SceneObject* ball = scene().findWithTag(gameController->numberedTag(n));
      *scripts[n - 1] = ball ? ball->get<Ball>() : nullptr;
    }
  }
  // Without a sink clip the wait is 0 seconds.
  waitForPocketSink = Wait{pocketSink ? pocketSink->length() : 0.0f};
}

bool Pocket::isObjectBall(const std::string& tag) const {
  // The controller is read unchecked here; onZoneEnter tests it before calling.
  const GameController& g = *gameController;
  if (g.mode->hasBlack()) return tag == g.YellowBall || tag == g.RedBall || tag == g.BlackBall;
  // A number of 0 is taken to mean that the tag is not a numbered ball.
  if (g.mode->rules == RuleFamily::NineBall) return g.ballNumber(tag) != 0;
  return false;
}

void Pocket::onZoneEnter(SceneObject& other) {
  if (!gameController || !isObjectBall(other.tag())) return;
  // A sink still sounding plays on; only its handle is lost.
  if (soundOn()) pocketAudioQueueCoroutine.start(*this, PocketAudioQueue());
}

TimedSequence Pocket::PocketAudioQueue() {
  if (source && pocketSink) source->playOneShot(*pocketSink, 1.0f);
  // The wait is as long as the sink clip, so the mechanism is heard after it. If returnSound stops
  // the sequence during this wait, the second clip is never played.
  co_await waitForPocketSink;
  if (source && pocketMechanism) source->playOneShot(*pocketMechanism, 1.0f);
}

void Pocket::onZoneExit(SceneObject& other) {
  if (!gameController) return;
  // Only a ball that leaves through the bottom has dropped through. One too big
  // for the hole (a grown snowball) can sink into the mouth, touch the zone and
  // rise out again: it is still on the table.
  if (other.position().y > object().position().y) return;
  switch (gameController->mode->rules) {
    case RuleFamily::EightBall:
      eightBallRules(other);
      break;
    case RuleFamily::NineBall:
      nineBallRules(other);
      break;
    case RuleFamily::MenuTable:
      // menuTableRules reads mainMenu without a check, so it is tested here.
      if (mainMenu) menuTableRules(other);
      break;
    case RuleFamily::None:
      break;
  }
}

// Removal waits until this handler returns, so the ball's tag stays readable.
void Pocket::eightBallRules(SceneObject& ball) {
  const GameController& g = *gameController;
  ScoreManager* sm = scoreManager;
  const std::string& tag = ball.tag();
  if (tag == g.YellowBall) {
    if (sm) {
      sm->goodPot(ScoreEvent::yellowPocketed);
      // The count is lowered before BallsLeftCounter is called, so that whatever runs from there
      // already sees this ball as gone.
      --sm->ballsLeft;
      sm->BallsLeftCounter();
      if (soundOn()) play(successPocket);
      playBallsLeftIcon();
    }
    // The ball is removed whether or not a score is kept.
    scene().destroy(ball);
  } else if (tag == g.RedBall) {
    if (sm) {
      sm->foul(ScoreEvent::redPocketed);
      // The foul is charged in any case; once the level is complete only its sound is held back.
      if (!sm->levelComplete && soundOn()) play(foulPocket);
    }
    scene().destroy(ball);
  } else if (tag == g.BlackBall && sm && sm->onBlack) {
    sm->goodPot(ScoreEvent::onBlackPocketed);
    if (sm->ballsLeftIcon) sm->ballsLeftIcon->enabled = false;
    if (soundOn()) play(successPocket);
    scene().destroy(ball);
    sm->FinishResult();
  } else if (tag == g.BlackBall && sm) {
    // The black went down too early, so it is not destroyed: it returns to its spot and stays in
    // play.
    sm->foul(ScoreEvent::offBlackPocketed);
    if (soundOn()) play(foulPocket);
    if (ballBlackScript) ballBlackScript->RespawnBlack();
    returnSound(levelSource(), levelMechanism());
  }
}

// Without a score keeper no ball is on: balls 1 to 8 go back to their spots.
void Pocket::nineBallRules(SceneObject& ball) {
  ScoreManager* sm = scoreManager;
  const std::string& tag = ball.tag();
  const int n = gameController->ballNumber(tag);
  // This has to be decided before BallsLeftCounter moves on to the next ball. The else below keeps
  // the ball just potted from being judged a second time as a foul.
  if (sm && tag == sm->ballCurrentTag) {
    sm->goodPot(ScoreEvent::onUSRegularPocketed);
    --sm->ballsLeft;
    if (soundOn()) play(successPocket);
    // Its first step names the next ball before the call returns.
    sm->BallsLeftCounter();
    playBallsLeftIcon();
    scene().destroy(ball);
  } else if (n >= 1 && n <= kLastNumbered) {
    if (sm) {
      sm->foul(ScoreEvent::offUSRegularPocketed);
      if (!sm->levelComplete && soundOn()) play(foulPocket);
    }
    // The branch limits n to 1 to 8, so n - 1 stays within the array: ball 4 uses scripts[3]. The
    // 9 is dealt with further down.
    Ball* scripts[] = {US1BallScript, US2BallScript, US3BallScript, US4BallScript,
                       US5BallScript, US6BallScript, US7BallScript, US8BallScript};
    if (scripts[n - 1]) scripts[n - 1]->RespawnUS();
    returnSound(levelSource(), levelMechanism());
  }
  // Balls 1 to 8 are finished at this point. The 9 goes on, but only where a score is kept.
  if (n != kNine || !sm) return;
  if (sm->onBlack) {
    sm->goodPot(ScoreEvent::on9BallPocketed);
    if (sm->ballsLeftIcon) sm->ballsLeftIcon->enabled = false;
    if (soundOn()) play(successPocket);
    sm->FinishResult();
    scene().destroy(ball);
    return;
  }
  sm->foul(ScoreEvent::off9BallPocketed);
  if (soundOn()) play(foulPocket);
  // The 9 goes back to the black's spot, since RespawnUS has places for 1 to 8 only.
  if (US9BallScript) US9BallScript->RespawnBlack();
  returnSound(levelSource(), levelMechanism());
}

// The menu table counts its yellows for the menu; the black, once on, ends the run.
void Pocket::menuTableRules(SceneObject& ball) {
  const GameController& g = *gameController;
  const std::string& tag = ball.tag();
  if (tag == g.YellowBall) {
    --mainMenu->ballsLeft;
    if (soundOn()) play(successPocket);
    scene().destroy(ball);
  }
  // There is no early return after a yellow: its tag can still be read after destroy, and the
  // tests below simply don't match it.
  if (tag == g.RedBall) {
    if (soundOn()) play(foulPocket);
    scene().destroy(ball);
  }
  if (tag != g.BlackBall) return;
  if (mainMenu->onBlack) {
    if (soundOn()) play(successPocket);
    scene().destroy(ball);
    scene().start(*this, mainMenu->MainMenuClear());
    // Leaving here keeps the potted black from being respawned by the lines below.
    return;
  }
  if (soundOn()) play(foulPocket);
  if (ballBlackScript) ballBlackScript->RespawnBlack();
  returnSound(mainMenu->source, mainMenu->tableMechanism);
}

// Both lookups give null without a level manager, which returnSound treats as nothing to play.
SoundSource* Pocket::levelSource() const { return levelManager ? levelManager->source : nullptr; }
const SoundClip* Pocket::levelMechanism() const {
  return levelManager ? levelManager->tableMechanism : nullptr;
}

void Pocket::returnSound(SoundSource* mechanismSource, const SoundClip* mechanism) {
  // Stopped ahead of the sound tests, so a pending pocket mechanism is dropped even when nothing
  // replaces it. Otherwise it could sound on top of the table's mechanism.
  pocketAudioQueueCoroutine.stop();
  if (!soundOn() || !mechanismSource || !mechanism) return;
  mechanismSource->playOneShot(*mechanism, 1.0f);
}

void Pocket::play(const SoundClip* clip) {
  if (source && clip) source->playOneShot(*clip, 1.0f);
}

void Pocket::playBallsLeftIcon() {
  if (animatorBallsLeftIcon) animatorBallsLeftIcon->play(ballsLeftIcon);
}

TimedSequence Pocket::BallsLeftAnimationandColourChange() {
  playBallsLeftIcon();
  co_await (gameController ? gameController->wait1Second : Wait{1.0f});
  if (scoreManager) scoreManager->BallsLeftCounter();
}

bool Pocket::soundOn() const { return cueless::Settings::soundOn(settings); }

void Pocket::writeFields(FieldWriter& out) const {
  out.field("waitForPocketSink", waitForPocketSink.seconds);
  out.field("ballsLeftIcon", ballsLeftIcon);
  out.field("pocketAudioQueueCoroutineIsRunning", pocketAudioQueueCoroutine.running());
}

void Pocket::checkWiring(WiringCheck& check) const {
  check.require("gameController", gameController);
  check.require("settings", settings);
  check.require("source", source);
  check.require("pocketSink", pocketSink);
  check.require("pocketMechanism", pocketMechanism);
  check.require("successPocket", successPocket);
  check.require("foulPocket", foulPocket);
  if (!gameController) return;
  if (gameController->mode->rules == RuleFamily::MenuTable) check.require("mainMenu", mainMenu);
  // A table that is not a level may lack the three below; the handlers test each for null before
  // using it.
  if (!gameController->mode->isLevel()) return;
  check.require("levelManager", levelManager);
  check.require("scoreManager", scoreManager);
  check.require("animatorBallsLeftIcon", animatorBallsLeftIcon);
}

}  // namespace cueless
