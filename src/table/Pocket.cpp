#include "table/Pocket.h"

#include "core/AnimPlayer.h"
#include "core/Audio.h"
#include "core/FieldWriter.h"
#include "core/Scene.h"
#include "core/Ui.h"
#include "flow/GameController.h"
#include "flow/LevelManager.h"
#include "scoring/ScoreManager.h"
#include "settings/Settings.h"
#include "table/Ball.h"

namespace cueless {

namespace {
constexpr int kNineBall = 3;
constexpr int kLastNumbered = 8;  // balls 1 to 8 come before the 9
constexpr int kNine = 9;

bool eightBallStyle(int mode) { return mode == 1 || mode == 2 || mode == 4 || mode == 5; }
}  // namespace

void Pocket::onCreate() {
  Scene& s = scene();
  gameController = s.findObjectOfType<GameController>();
  levelManager = s.findObjectOfType<LevelManager>();
  scoreManager = s.findObjectOfType<ScoreManager>();
  settings = s.findObjectOfType<Settings>();
  source = object().source();
}

void Pocket::onFirstFrame() {
  const int mode = gameController ? gameController->buildIndex : -1;
  if (mode == 0 || eightBallStyle(mode)) {
    black = scene().findWithTag(gameController->BlackBall);
    ballBlackScript = black ? black->get<Ball>() : nullptr;
  } else if (mode == kNineBall) {
    Ball** scripts[] = {&US1BallScript, &US2BallScript, &US3BallScript, &US4BallScript, &US5BallScript,
                        &US6BallScript, &US7BallScript, &US8BallScript, &US9BallScript};
    const std::string* tags[] = {
        &gameController->US1Ball, &gameController->US2Ball, &gameController->US3Ball,
        &gameController->US4Ball, &gameController->US5Ball, &gameController->US6Ball,
        &gameController->US7Ball, &gameController->US8Ball, &gameController->US9Ball};
    for (int k = 0; k < kNine; ++k) {
      SceneObject* ball = scene().findWithTag(*tags[k]);
      *scripts[k] = ball ? ball->get<Ball>() : nullptr;
    }
  }
  waitForPocketSink = Wait{pocketSink ? pocketSink->length() : 0.0f};
}

int Pocket::number(const std::string& tag) const {
  const GameController& g = *gameController;
  const std::string* tags[] = {&g.US1Ball, &g.US2Ball, &g.US3Ball, &g.US4Ball, &g.US5Ball,
                               &g.US6Ball, &g.US7Ball, &g.US8Ball, &g.US9Ball};
  for (int k = 0; k < kNine; ++k)
    if (tag == *tags[k]) return k + 1;
  return 0;
}

void Pocket::onZoneEnter(SceneObject& other) {
  if (!gameController) return;
  const GameController& g = *gameController;
  const std::string& tag = other.tag();
  bool ofInterest = false;
  if (g.buildIndex == 0 || eightBallStyle(g.buildIndex)) {
    ofInterest = tag == g.YellowBall || tag == g.RedBall || tag == g.BlackBall;
  } else if (g.buildIndex == kNineBall) {
    ofInterest = number(tag) != 0;
  }
  // A sink still sounding plays on; only its handle is lost.
  if (ofInterest && soundOn()) pocketAudioQueueCoroutine = scene().start(*this, PocketAudioQueue());
}

TimedSequence Pocket::PocketAudioQueue() {
  pocketAudioQueueCoroutineIsRunning = true;
  if (source && pocketSink) source->playOneShot(*pocketSink, 1.0f);
  co_await waitForPocketSink;
  if (source && pocketMechanism) source->playOneShot(*pocketMechanism, 1.0f);
  pocketAudioQueueCoroutineIsRunning = false;
}

void Pocket::onZoneExit(SceneObject& other) {
  if (!gameController) return;
  const int mode = gameController->buildIndex;
  if (eightBallStyle(mode)) eightBallRules(other);
  if (mode == kNineBall) nineBallRules(other);
}

// Removal waits until this handler returns, so the ball's tag stays readable.
void Pocket::eightBallRules(SceneObject& ball) {
  const GameController& g = *gameController;
  ScoreManager* sm = scoreManager;
  const std::string& tag = ball.tag();
  if (tag == g.YellowBall) {
    if (sm) {
      goodPot(&ScoreManager::yellowPocketed);
      --sm->ballsLeft;
      sm->BallsLeftCounter();
      if (soundOn()) play(successPocket);
      playBallsLeftIcon();
    }
    scene().destroy(ball);
  } else if (tag == g.RedBall) {
    if (sm) {
      foulPot(&ScoreManager::redPocketed);
      if (!sm->levelComplete && soundOn()) play(foulPocket);
    }
    scene().destroy(ball);
  } else if (tag == g.BlackBall && sm && sm->onBlack) {
    goodPot(&ScoreManager::onBlackPocketed);
    if (sm->ballsLeftIcon) sm->ballsLeftIcon->enabled = false;
    if (soundOn()) play(successPocket);
    scene().destroy(ball);
    sm->FinishResult();
  } else if (tag == g.BlackBall && sm) {
    foulPot(&ScoreManager::offBlackPocketed);
    if (soundOn()) play(foulPocket);
    if (ballBlackScript) ballBlackScript->RespawnBlack();
    returnSound();
  }
}

// Without a score keeper no ball is on: balls 1 to 8 go back to their spots.
void Pocket::nineBallRules(SceneObject& ball) {
  ScoreManager* sm = scoreManager;
  const std::string& tag = ball.tag();
  const int n = number(tag);
  if (sm && tag == sm->ballCurrentTag) {
    goodPot(&ScoreManager::onUSRegularPocketed);
    --sm->ballsLeft;
    if (soundOn()) play(successPocket);
    // Its first step names the next ball before the call returns.
    sm->BallsLeftCounter();
    playBallsLeftIcon();
    scene().destroy(ball);
  } else if (n >= 1 && n <= kLastNumbered) {
    if (sm) {
      foulPot(&ScoreManager::offUSRegularPocketed);
      if (!sm->levelComplete && soundOn()) play(foulPocket);
    }
    Ball* scripts[] = {US1BallScript, US2BallScript, US3BallScript, US4BallScript,
                       US5BallScript, US6BallScript, US7BallScript, US8BallScript};
    if (scripts[n - 1]) scripts[n - 1]->RespawnUS();
    returnSound();
  }
  if (n != kNine || !sm) return;
  if (sm->onBlack) {
    goodPot(&ScoreManager::on9BallPocketed);
    if (sm->ballsLeftIcon) sm->ballsLeftIcon->enabled = false;
    if (soundOn()) play(successPocket);
    sm->FinishResult();
    scene().destroy(ball);
    return;
  }
  foulPot(&ScoreManager::off9BallPocketed);
  if (soundOn()) play(foulPocket);
  if (US9BallScript) US9BallScript->RespawnBlack();
  returnSound();
}

// The combo is raised first, so the points shown and added use it.
void Pocket::goodPot(int ScoreManager::*value) {
  const int v = scoreManager->*value;
  scoreManager->Combo();
  scoreManager->AddPoints(v);
  scoreManager->AddToScore(v);
}

// The run is closed first, so the score changes by exactly the value.
void Pocket::foulPot(int ScoreManager::*value) {
  const int v = scoreManager->*value;
  scoreManager->ComboReset();
  scoreManager->AddFouls(v);
  scoreManager->AddToScore(v);
}

void Pocket::returnSound() {
  if (pocketAudioQueueCoroutineIsRunning) scene().stop(pocketAudioQueueCoroutine);
  if (!soundOn() || !levelManager) return;
  if (levelManager->source && levelManager->tableMechanism)
    levelManager->source->playOneShot(*levelManager->tableMechanism, 1.0f);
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

bool Pocket::soundOn() const { return !settings || settings->soundPlayerPrefs == 0; }

void Pocket::writeFields(FieldWriter& out) const {
  out.field("waitForPocketSink", waitForPocketSink.seconds);
  out.field("ballsLeftIcon", ballsLeftIcon);
  out.field("pocketAudioQueueCoroutineIsRunning", pocketAudioQueueCoroutineIsRunning);
}

}  // namespace cueless
