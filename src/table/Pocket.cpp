/*
 * Turns balls falling through a pocket into scores, fouls, respawns and sounds. Entering the
 * trigger zone only starts the sink sound; the pot is judged on leaving it, when the ball's height
 * tells whether it dropped. The verdict comes from the shared rules and is carried out either by
 * the level branch, which reports to the score keeper, or by the menu branch, which works on the
 * menu's own counters. Both rely on the managers found at creation and the ball scripts found at
 * the first frame, and missing ones mostly mean a skipped step.
 */
#include "table/Pocket.h"

#include "core/AnimPlayer.h"
#include "core/Audio.h"
#include "core/FieldVisitor.h"
#include "core/Scene.h"
#include "core/Ui.h"
#include "flow/GameController.h"
#include "flow/LevelManager.h"
#include "flow/MainMenu.h"
#include "scoring/ScoreManager.h"
#include "settings/Settings.h"
#include "table/Ball.h"
#include "table/BallVoice.h"

namespace cueless {

void Pocket::onCreate() {
  Scene& s = scene();
  gameController = s.findObjectOfType<GameController>();
  levelManager = s.findObjectOfType<LevelManager>();
  scoreManager = s.findObjectOfType<ScoreManager>();
  settings = s.findObjectOfType<Settings>();
  // The mode is read here already, so a controller must have it set before its pockets are
  // created.
  if (gameController && gameController->mode->rules == RuleFamily::MenuTable)
    mainMenu = s.findObjectOfType<MainMenu>();
  source = object().source();
}

void Pocket::onFirstFrame() {
  const RuleFamily rules = gameController ? gameController->mode->rules : RuleFamily::None;
  // A mode with a black takes this branch and leaves the numbered scripts null, so respawning by
  // number does nothing there.
  if (gameController && gameController->mode->hasBlack()) {
    black = scene().findWithTag(gameController->BlackBall);
    ballBlackScript = black ? black->get<Ball>() : nullptr;
  } else if (rules == RuleFamily::NineBall) {
    // Pointers to the members, so that the loop can fill them by number: ball 1 goes to index 0,
    // ball 9 to index 8.
    Ball** scripts[] = {&US1BallScript, &US2BallScript, &US3BallScript, &US4BallScript, &US5BallScript,
                        &US6BallScript, &US7BallScript, &US8BallScript, &US9BallScript};
    for (int n = 1; n <= rules::kNineBall; ++n) {
      SceneObject* ball = scene().findWithTag(std::string(rules::numberedTag(n)));
      *scripts[n - 1] = ball ? ball->get<Ball>() : nullptr;
    }
  }
  // The wait lasts as long as the sink clip, or no time without one.
  waitForPocketSink = Wait{pocketSink ? pocketSink->length() : 0.0f};
}

void Pocket::onZoneEnter(SceneObject& other) {
  if (!gameController || !rules::dropsInPocket(*gameController->mode, other.tag())) return;
  // A sink still sounding plays on; only its handle is lost.
  if (soundOn()) pocketAudioQueueCoroutine.start(*this, PocketAudioQueue());
}

TimedSequence Pocket::PocketAudioQueue() {
  return BallVoice::pocketSequence(source, pocketSink, waitForPocketSink, source, pocketMechanism);
}

void Pocket::onZoneExit(SceneObject& other) {
  if (!gameController) return;
  // Only a ball that leaves through the bottom has dropped through. One too big
  // for the hole (a grown snowball) can sink into the mouth, touch the zone and
  // rise out again: it is still on the table.
  if (other.position().y > object().position().y) return;
  // The menu table returns even when no menu was found, so its balls never reach the level rules.
  if (gameController->mode->rules == RuleFamily::MenuTable) {
    if (mainMenu) menuTableRules(other);
    return;
  }
  const ScoreManager* sm = scoreManager;
  // A view of the score keeper's tag, not a copy: the pot is judged before ballPotted() gets a
  // chance to change it.
  const std::string_view onBall = sm ? std::string_view(sm->ballCurrentTag) : "";
  const rules::Table table{*gameController->mode, onBall, sm && sm->onBlack};
  levelRules(other, rules::pot(table, other.tag()));
}

// Removal waits until this handler returns, so the ball's tag stays readable.
// Without a score keeper no ball is on and the last ball is left alone.
void Pocket::levelRules(SceneObject& ball, const rules::PotCall& call) {
  ScoreManager* sm = scoreManager;
  switch (call.pot) {
    case rules::Pot::None:
      return;
    case rules::Pot::OnBall:
    case rules::Pot::LastBall:
      // Without a score keeper the ball is still removed, but silently. The icon plays only for an
      // ordinary pot, not for the last ball.
      if (sm) {
        if (soundOn()) play(successPocket);
        sm->ballPotted(call);
        if (call.pot == rules::Pot::OnBall) playBallsLeftIcon();
      }
      scene().destroy(ball);
      return;
    case rules::Pot::Foul:
      chargeFoul(call.event);
      scene().destroy(ball);
      return;
    case rules::Pot::FoulRespotted:
      chargeFoul(call.event);
      // A ball without a script is not respawned, yet the return sound still plays.
      if (Ball* script = numberedScript(rules::ballNumber(ball.tag()))) script->RespawnUS();
      returnSound(levelSource(), levelMechanism());
      return;
    case rules::Pot::LastBallEarly:
      if (!sm) return;
      // Calls foul() directly, not through chargeFoul(), so this foul sounds even if the level is
      // complete.
      sm->foul(call.event);
      if (soundOn()) play(foulPocket);
      if (Ball* script = lastBallScript()) script->RespawnBlack();
      returnSound(levelSource(), levelMechanism());
      return;
  }
}

void Pocket::chargeFoul(ScoreEvent event) {
  if (!scoreManager) return;
  scoreManager->foul(event);
  // levelComplete is read after foul(), so a foul that ends the level is already silent.
  if (!scoreManager->levelComplete && soundOn()) play(foulPocket);
}

Ball* Pocket::numberedScript(int n) const {
  Ball* const scripts[] = {US1BallScript, US2BallScript, US3BallScript, US4BallScript, US5BallScript,
                           US6BallScript, US7BallScript, US8BallScript, US9BallScript};
  // The range is tested before indexing: 9 gives the last entry, while 0 or 10 gives null.
  return n >= 1 && n <= rules::kNineBall ? scripts[n - 1] : nullptr;
}

// The black in the modes that have one, the 9 in 9 Ball.
Ball* Pocket::lastBallScript() const {
  // Needs a controller; onZoneExit() has checked for one before any pot is judged.
  return gameController->mode->hasBlack() ? ballBlackScript : US9BallScript;
}

// The menu table counts its yellows for the menu; the black, once on, ends the run.
void Pocket::menuTableRules(SceneObject& ball) {
  // onZoneExit() has made sure of mainMenu. Whether the black is on comes from the menu, as no
  // score keeper is involved.
  const rules::PotCall call = rules::pot({*gameController->mode, "", mainMenu->onBlack}, ball.tag());
  switch (call.pot) {
    case rules::Pot::OnBall:
      --mainMenu->ballsLeft;
      if (soundOn()) play(successPocket);
      scene().destroy(ball);
      return;
    case rules::Pot::Foul:
      if (soundOn()) play(foulPocket);
      scene().destroy(ball);
      return;
    case rules::Pot::LastBall:
      if (soundOn()) play(successPocket);
      scene().destroy(ball);
      // The closing sequence is started on this pocket, not on the ball being removed.
      scene().start(*this, mainMenu->MainMenuClear());
      return;
    case rules::Pot::LastBallEarly:
      if (soundOn()) play(foulPocket);
      if (ballBlackScript) ballBlackScript->RespawnBlack();
      returnSound(mainMenu->source, mainMenu->tableMechanism);
      return;
    case rules::Pot::None:
    case rules::Pot::FoulRespotted:
      return;
  }
}

SoundSource* Pocket::levelSource() const { return levelManager ? levelManager->source : nullptr; }
const SoundClip* Pocket::levelMechanism() const {
  return levelManager ? levelManager->tableMechanism : nullptr;
}

void Pocket::returnSound(SoundSource* mechanismSource, const SoundClip* mechanism) {
  // Stopped before the checks below, so the sink sequence ends even when sound is off or the
  // mechanism is missing.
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

// Asked anew before each sound, so a changed setting counts from the next one.
bool Pocket::soundOn() const { return cueless::Settings::soundOn(settings); }

void Pocket::visitFields(FieldVisitor& fields) const {
  fields.field("waitForPocketSink", waitForPocketSink.seconds);
  fields.field("ballsLeftIcon", ballsLeftIcon);
  fields.field("pocketAudioQueueCoroutineIsRunning", pocketAudioQueueCoroutine.running());
  fields.require("gameController", gameController);
  fields.require("settings", settings);
  fields.require("source", source);
  fields.require("pocketSink", pocketSink);
  fields.require("pocketMechanism", pocketMechanism);
  fields.require("successPocket", successPocket);
  fields.require("foulPocket", foulPocket);
  // The remaining requirements depend on the mode, which cannot be read without a controller.
  if (!gameController) return;
  if (gameController->mode->rules == RuleFamily::MenuTable) fields.require("mainMenu", mainMenu);
  if (!gameController->mode->isLevel()) return;
  fields.require("levelManager", levelManager);
  fields.require("scoreManager", scoreManager);
  fields.require("animatorBallsLeftIcon", animatorBallsLeftIcon);
}

}  // namespace cueless
