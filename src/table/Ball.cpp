/*
 * Reacts to what happens to one object ball. Creation gathers the scene's shared objects and may
 * rewrite the ball's tag, and that tag later decides which foul a fall counts as and where the
 * ball returns. A fall runs from onZoneEnter() through respawnAfter() and one of the Respawn
 * methods to respawnAt(), where the ball is stopped and moved. BreakExplosion() is separate: it
 * reads the speed of the player's ball at the moment of the call.
 */
#include "table/Ball.h"

#include <optional>

#include "core/Audio.h"
#include "core/FieldVisitor.h"
#include "core/Physics.h"
#include "core/Scene.h"
#include "core/Services.h"
#include "flow/GameController.h"
#include "flow/LevelManager.h"
#include "player/PlayerController.h"
#include "scoring/ScoreManager.h"
#include "settings/Settings.h"
#include "table/BallVoice.h"

namespace cueless {

namespace {
constexpr float kBreakStrengthPerSpeed2 = 100;
}  // namespace

void Ball::onCreate() {
  Scene& s = scene();
  gameController = s.findObjectOfType<GameController>();
  levelManager = s.findObjectOfType<LevelManager>();
  playerController = s.findObjectOfType<PlayerController>();
  scoreManager = s.findObjectOfType<ScoreManager>();
  settings = s.findObjectOfType<Settings>();
  source = object().source();
  if (gameController && gameController->mode->retagsNumberedBalls) retagForUS8Ball();
  rb = object().body();
}

// Runs before any first frame, so the pockets find the black by its new tag.
void Ball::retagForUS8Ball() {
  // The result is a view, so it is copied into its own string before the object's tag is replaced.
  const std::string_view tag = rules::us8BallTag(object().tag());
  if (tag != object().tag()) object().setTag(std::string(tag));
}

void Ball::onFirstFrame() {
  if (!rb) return;
  rb->setMaxAngularVelocity(terminalRotationSpeed);
  rb->setDrag(drag);
  rb->setVelocity(Vec3(0));
  rb->setAngularVelocity(Vec3(0));
}

void Ball::onContact(const Contact& collision) {
  if (!gameController || !collision.other) return;
  const GameController& g = *gameController;
  const std::string& tag = collision.other->tag();
  const float speed = magnitude(collision.relativeVelocity);
  // Tested before the general case, so where reds grow a red gives the thud and not the normal
  // click. A tag that matches no branch makes no sound.
  if (tag == g.RedBall && g.mode->redsGrow) {
    voice().snowThud(ballHit, speed);
  } else if (rules::isObjectBall(tag)) {
    voice().contact(ballHit, speed);
  } else if (tag == g.Table) {
    voice().contact(tableHit, speed);
  }
}

void Ball::onZoneEnter(SceneObject& other) {
  if (!gameController || !other.compareTag(gameController->Floor)) return;
  // A tag with no foul of its own ends here, and the ball is not put back.
  const std::optional<ScoreEvent> foul = rules::offTable(object().tag());
  if (!foul) return;
  // Without a score manager the foul and its sound are skipped, but the ball still returns to its
  // spot.
  if (scoreManager) {
    scoreManager->foul(*foul);
    if (voice().on() && levelManager) levelManager->FloorHitAudio();
  }
  respawnAfter(*foul);
}

// Each kind of ball has its own return spot.
void Ball::respawnAfter(ScoreEvent foul) {
  switch (foul) {
    case ScoreEvent::yellowOffTable:
      RespawnYellow();
      return;
    case ScoreEvent::redOffTable:
      RespawnRed();
      return;
    case ScoreEvent::USRegularOffTable:
      RespawnUS();
      return;
    case ScoreEvent::blackOffTable:
    case ScoreEvent::any9BallOffTable:  // the 9 goes to the black's spot
      RespawnBlack();
      return;
    default:
      return;
  }
}

void Ball::RespawnYellow() { respawnAt(&respawnMiddle); }
void Ball::RespawnRed() { respawnAt(&respawnMiddle); }
void Ball::RespawnBlack() { respawnAt(&respawnBlack); }

void Ball::RespawnUS() {
  // Ordered by ball number: ball 1 takes respawnFrontBack at z = -10, ball 6 respawnMiddle at z =
  // -2.5. The list must hold at least kLastRegularBall entries, or the index below runs past its
  // end.
  const Vec3* spots[] = {&respawnFrontBack,  &respawnFrontLeft, &respawnFrontRight,  &respawnMiddleBack,
                         &respawnMiddleLeft, &respawnMiddle,    &respawnMiddleRight, &respawnMiddleFront};
  const int n = rules::ballNumber(object().tag());
  respawnAt(n >= 1 && n <= rules::kLastRegularBall ? spots[n - 1] : nullptr);
}

// Stops the ball, puts it on the spot (if any) and sounds the drop.
void Ball::respawnAt(const Vec3* spot) {
  // Both velocities are cleared, or the ball would leave its spot with the speed of its fall.
  if (rb) {
    rb->setVelocity(Vec3(0));
    rb->setAngularVelocity(Vec3(0));
  }
  if (spot) object().setPosition(*spot);
  if (scoreManager && levelManager) voice().drop(levelManager->source, levelManager->ballDrop);
}

void Ball::BreakExplosion() {
  // A ball potted before the break has lost its body with its object.
  if (destroyed() || !playerController || !playerController->rb || !rb) return;
  // Grows with the square of the speed: 2 units/s gives 400, then capped at moveSpeed, while 0.05
  // gives 0.25, raised to 1. Even a player's ball at rest therefore gives a strength of 1.
  float strength = sqrMagnitude(playerController->rb->velocity()) * kBreakStrengthPerSpeed2;
  if (strength < 1) {
    strength = 1;
  } else if (strength > playerController->moveSpeed) {
    strength = playerController->moveSpeed;
  }
  // Each draw is -1 or 0: the rack only ever scatters toward -x and -z.
  Random& random = services().random;
  const int r1 = random.range(-1, 1);
  const int r2 = random.range(-1, 1);
  // With strength 400 and draws of -1 and 0 the force is (-400, 0, 0); two zeros leave the ball
  // unpushed.
  rb->addForce(Vec3(strength * static_cast<float>(r1), 0, strength * static_cast<float>(r2)),
               ForceMode::Force);
}

// Built anew for each sound from the current fields, so a changed pitch range counts from the next
// contact.
BallVoice Ball::voice() const { return {settings, source, services().random, lowPitchRange, highPitchRange}; }

void Ball::visitFields(FieldVisitor& fields) const {
  fields.field("drag", drag);
  fields.field("terminalRotationSpeed", terminalRotationSpeed);
  fields.field("respawnBlack", respawnBlack);
  fields.field("respawnFrontBack", respawnFrontBack);
  fields.field("respawnFrontLeft", respawnFrontLeft);
  fields.field("respawnFrontRight", respawnFrontRight);
  fields.field("respawnMiddleBack", respawnMiddleBack);
  fields.field("respawnMiddleLeft", respawnMiddleLeft);
  fields.field("respawnMiddle", respawnMiddle);
  fields.field("respawnMiddleRight", respawnMiddleRight);
  fields.field("respawnMiddleFront", respawnMiddleFront);
  fields.field("lowPitchRange", lowPitchRange);
  fields.field("highPitchRange", highPitchRange);
  fields.require("gameController", gameController);
  fields.require("settings", settings);
  fields.require("rb", rb);
  fields.require("source", source);
  fields.require("ballHit", ballHit);
  fields.require("tableHit", tableHit);
  // The three links below are demanded only in a level; elsewhere they may be null.
  if (!gameController || !gameController->mode->isLevel()) return;
  fields.require("levelManager", levelManager);
  fields.require("playerController", playerController);
  fields.require("scoreManager", scoreManager);
}

}  // namespace cueless
