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

namespace cueless {

namespace {
constexpr float kMetalSoundAbove = -0.75f;  // the trim only rings for a ball up on the rails
constexpr float kBallDropVolume = 0.5f;
}  // namespace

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
  waitForPocketSink = Wait{pocketSink ? pocketSink->length() : 0.0f};
  neverOnFire = true;
  if (halo) halo->enabled = false;
}

void Accelerometer::onPhysicsStep() {
  if (!mainMenu || mainMenu->menuIsShowing) return;
  movement = services().input.acceleration();
  // A device lying flat: its along-screen tilt drives z rather than its
  // out-of-screen pull of gravity.
  if (isFlat) movement = euler(x90) * movement;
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
  if (soundOn() && source && fire) source->playOneShot(*fire, 1.0f);
  if (halo) halo->enabled = true;
  neverOnFire = false;
}

void Accelerometer::onContact(const Contact& contact) {
  if (!gameController || !contact.other) return;
  const GameController& g = *gameController;
  const std::string& tag = contact.other->tag();
  const float speed = magnitude(contact.relativeVelocity);
  if (tag == g.YellowBall || tag == g.RedBall || tag == g.BlackBall) {
    contactSound(ballHit, speed);
  } else if (tag == g.Table) {
    contactSound(tableHit, speed);
  } else if (tag == g.Wood) {
    contactSound(woodHit, speed);
  } else if (tag == g.Metal) {
    const float height = rb ? rb->position().y : object().position().y;
    if (height > kMetalSoundAbove) contactSound(metalHit, speed);
  }
}

void Accelerometer::contactSound(const SoundClip* clip, float speed) {
  if (soundOn())
    PlayerController::playContactSound(services().random, source, clip, speed, lowPitchRange, highPitchRange);
}

// Fell off the table.
void Accelerometer::onZoneEnter(SceneObject& zone) {
  if (!gameController || !zone.compareTag(gameController->Floor)) return;
  RespawnPlayer();
  if (soundOn() && source && floorHit) source->playOneShot(*floorHit, 1.0f);
}

// Left a pocket's zone through its bottom: dropped through the pocket.
void Accelerometer::onZoneExit(SceneObject& zone) {
  if (!gameController || !zone.compareTag(gameController->Pocket)) return;
  RespawnPlayer();
  if (soundOn()) scene().start(*this, PocketAudioQueue());
}

void Accelerometer::RespawnPlayer() {
  if (rb) {
    rb->setVelocity(Vec3(0));
    rb->setAngularVelocity(Vec3(0));
  }
  object().setPose(playerRespawnPos, euler(x90));
  if (!soundOn() || !mainMenu || !mainMenu->source || !mainMenu->ballDrop) return;
  mainMenu->source->playOneShot(*mainMenu->ballDrop, kBallDropVolume);
}

TimedSequence Accelerometer::PocketAudioQueue() {
  if (source && pocketSink) source->playOneShot(*pocketSink, 1.0f);
  co_await waitForPocketSink;
  if (source && pocketMechanism) source->playOneShot(*pocketMechanism, 1.0f);
}

bool Accelerometer::soundOn() const { return cueless::Settings::soundOn(settings); }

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
