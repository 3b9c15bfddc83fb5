/*
 * Rolls the menu's ball by device tilt and gives it the sounds and respawn of a ball in play. Each
 * physics step turns the sensor reading into a force, while the frame step only adjusts drag and
 * watches for the black. Contacts go to a BallVoice for their sound, and the floor and pocket
 * zones send the ball back to its start. GameController supplies the tags that tell these cases
 * apart, and without it contacts and zones are ignored.
 */
#include "player/Accelerometer.h"

#include "core/Audio.h"
#include "core/FieldVisitor.h"
#include "core/Physics.h"
#include "core/Render.h"
#include "core/Scene.h"
#include "core/Services.h"
#include "flow/GameController.h"
#include "flow/MainMenu.h"
#include "player/PlayerController.h"
#include "settings/Settings.h"
#include "table/BallVoice.h"

namespace cueless {

void Accelerometer::onCreate() {
  Scene& s = scene();
  gameController = s.findObjectOfType<GameController>();
  mainMenu = s.findObjectOfType<MainMenu>();
  settings = s.findObjectOfType<Settings>();
  rb = object().body();
  halo = object().glow();
}

void Accelerometer::onFirstFrame() {
  source = object().source();
  if (rb) rb->setMaxAngularVelocity(terminalRotationSpeed);
  // Taken from the clip's length, so the mechanism in PocketAudioQueue() can follow the drop;
  // without a clip the wait is 0.
  waitForPocketSink = Wait{pocketSink ? pocketSink->length() : 0.0f};
  neverOnFire = true;
  if (halo) halo->enabled = false;
}

void Accelerometer::onPhysicsStep() {
  // Without a MainMenu the ball gets no push at all, the same as while a menu screen shows.
  if (!mainMenu || mainMenu->menuIsShowing) return;
  movement = services().input.acceleration();
  // A device lying flat: its along-screen tilt drives z rather than its
  // out-of-screen pull of gravity.
  if (isFlat) movement = euler(x90) * movement;
  // The y part is dropped to keep the push level. With isFlat set, a reading of (0.1, 0.2, -0.9)
  // is turned to (0.1, 0.9, 0.2), so x pushes with 0.1 and z with 0.2, each times
  // moveSpeedAccelerometer.
  if (rb)
    rb->addForce(Vec3(movement.x * moveSpeedAccelerometer, 0, movement.z * moveSpeedAccelerometer),
                 ForceMode::Force);
}

void Accelerometer::onFrame() {
  PlayerController::applySpeedDrag(rb);
  lightFire();
}

// Lit once the black is on; nothing puts it out again.
void Accelerometer::lightFire() {
  if (!mainMenu || !mainMenu->onBlack || !neverOnFire) return;
  voice().play(fire, 1.0f);
  if (halo) halo->enabled = true;
  neverOnFire = false;
}

void Accelerometer::onContact(const Contact& contact) {
  if (!gameController || !contact.other) return;
  const GameController& g = *gameController;
  const std::string& tag = contact.other->tag();
  const float speed = magnitude(contact.relativeVelocity);
  // Balls sound by impact speed alone and return here, so a ball's tag never reaches the
  // table-part sounds below.
  if (tag == g.YellowBall || tag == g.RedBall || tag == g.BlackBall) {
    voice().contact(ballHit, speed);
    return;
  }
  const float height = rb ? rb->position().y : object().position().y;
  voice().tablePart(tag, tableHit, woodHit, metalHit, speed, height);
}

// Fell off the table.
void Accelerometer::onZoneEnter(SceneObject& zone) {
  if (!gameController || !zone.compareTag(gameController->Floor)) return;
  RespawnPlayer();
  voice().play(floorHit, 1.0f);
}

// Left a pocket's zone through its bottom: dropped through the pocket.
void Accelerometer::onZoneExit(SceneObject& zone) {
  if (!gameController || !zone.compareTag(gameController->Pocket)) return;
  RespawnPlayer();
  if (voice().on()) scene().start(*this, PocketAudioQueue());
}

void Accelerometer::RespawnPlayer() {
  if (rb) {
    // Both velocities go to zero before the move, otherwise the ball would leave its start with
    // the spin and speed of the fall.
    rb->setVelocity(Vec3(0));
    rb->setAngularVelocity(Vec3(0));
  }
  object().setPose(playerRespawnPos, euler(x90));
  if (mainMenu) voice().drop(mainMenu->source, mainMenu->ballDrop);
}

TimedSequence Accelerometer::PocketAudioQueue() {
  // Both sounds use the ball's own source here, as the menu table passes no separate one for the
  // mechanism.
  return BallVoice::pocketSequence(source, pocketSink, waitForPocketSink, source, pocketMechanism);
}

BallVoice Accelerometer::voice() const {
  return {settings, source, services().random, lowPitchRange, highPitchRange};
}

void Accelerometer::visitFields(FieldVisitor& fields) const {
  fields.field("movement", movement);
  fields.field("moveSpeedAccelerometer", moveSpeedAccelerometer);
  fields.field("terminalRotationSpeed", terminalRotationSpeed);
  fields.field("x90", x90);
  fields.field("playerRespawnPos", playerRespawnPos);
  fields.field("neverOnFire", neverOnFire);
  fields.field("isFlat", isFlat);
  fields.field("lowPitchRange", lowPitchRange);
  fields.field("highPitchRange", highPitchRange);
  fields.field("waitForPocketSink", waitForPocketSink.seconds);
  fields.require("gameController", gameController);
  fields.require("mainMenu", mainMenu);
  fields.require("settings", settings);
  fields.require("rb", rb);
  fields.require("halo", halo);
}

}  // namespace cueless
