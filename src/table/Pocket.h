#pragma once
// A pocket: where the rules of the running mode judge a ball that drops
// through. A ball that is on scores and raises the combo, any other is a foul
// and is removed or put back on its spot, and the last ball ends the level.
// Plays the sink sound as a ball drops in.
// Level data supplies: this component on each "Pocket" trigger zone, with a
// SoundSource; `animatorBallsLeftIcon` (the balls-left icon's AnimPlayer with
// a "BallsLeftIcon" state); the clips `pocketSink`, `pocketMechanism`,
// `successPocket`, `foulPocket`.
#include <string>

#include "core/Component.h"
#include "core/SequenceSlot.h"
#include "core/TimedSequence.h"
#include "flow/Rules.h"

namespace cueless {

class AnimPlayer;
class Ball;
class GameController;
class LevelManager;
class MainMenu;
class ScoreManager;
class Settings;
class SoundSource;
struct SoundClip;

class Pocket : public ComponentOf<Pocket> {
 public:
  std::string_view typeName() const override { return "Pocket"; }
  void onCreate() override;
  void onFirstFrame() override;
  void onZoneEnter(SceneObject& other) override;
  void onZoneExit(SceneObject& other) override;
  void visitFields(FieldVisitor& fields) const override;

  // The sink, then the ball-return mechanism.
  TimedSequence PocketAudioQueue();

  GameController* gameController = nullptr;
  LevelManager* levelManager = nullptr;
  MainMenu* mainMenu = nullptr;          // the menu table only
  ScoreManager* scoreManager = nullptr;  // none in the menu
  Settings* settings = nullptr;
  AnimPlayer* animatorBallsLeftIcon = nullptr;
  SceneObject* black = nullptr;
  Ball* ballBlackScript = nullptr;
  Ball* US1BallScript = nullptr;
  Ball* US2BallScript = nullptr;
  Ball* US3BallScript = nullptr;
  Ball* US4BallScript = nullptr;
  Ball* US5BallScript = nullptr;
  Ball* US6BallScript = nullptr;
  Ball* US7BallScript = nullptr;
  Ball* US8BallScript = nullptr;
  Ball* US9BallScript = nullptr;
  SoundSource* source = nullptr;
  const SoundClip* pocketSink = nullptr;
  const SoundClip* pocketMechanism = nullptr;
  const SoundClip* successPocket = nullptr;
  const SoundClip* foulPocket = nullptr;
  Wait waitForPocketSink{0};
  std::string ballsLeftIcon = "BallsLeftIcon";
  // The latest sink sequence; "pocketAudioQueueCoroutineIsRunning" is its running().
  SequenceSlot pocketAudioQueueCoroutine;

 private:
  // Does what the rules call a pot in a level: scores or charges it, and removes or returns the ball.
  void levelRules(SceneObject& ball, const rules::PotCall& call);
  void menuTableRules(SceneObject& ball);
  // Charges the foul where the score is kept, with its sound until the level is over.
  void chargeFoul(ScoreEvent event);
  Ball* numberedScript(int n) const;
  Ball* lastBallScript() const;
  // Cuts the latest sink sound short and sounds the ball coming back on the
  // table's mechanism (the level's, or the menu's).
  void returnSound(SoundSource* mechanismSource, const SoundClip* mechanism);
  SoundSource* levelSource() const;
  const SoundClip* levelMechanism() const;
  void play(const SoundClip* clip);
  void playBallsLeftIcon();
  bool soundOn() const;
};

}  // namespace cueless
