#include "player/PlayerController.h"

#include "core/Audio.h"
#include "core/FieldWriter.h"
#include "core/Physics.h"
#include "core/PreferenceStore.h"
#include "core/Scene.h"
#include "core/Services.h"
#include "core/Wiring.h"
#include "flow/GameController.h"
#include "flow/LevelManager.h"
#include "player/VirtualJoystick.h"
#include "scoring/ScoreManager.h"
#include "settings/Settings.h"
#include "table/Ball.h"

namespace cueless {

namespace {
constexpr float kGroundProbe = 0.5f;        // units below the ball's centre
constexpr float kMaxJumpRise = 3.0f;        // units/s upward beyond which a jump is refused
constexpr float kDragMinSpeed = 0.05f;      // units/s below which the drag is kept
constexpr float kContactDivisor = 10;       // units/s of impact for a full-volume contact
constexpr float kIceRedDivisor = 50;        // snow is a dull, quiet thud...
constexpr float kIceRedPitch = 0.25f;       // ...and a low one
constexpr float kMetalSoundAbove = -0.75f;  // the trim only rings for a ball up on the rails
constexpr float kBallDropVolume = 0.5f;
constexpr int kLastRegular = 8;  // balls 1 to 8 come before the 9
constexpr int kNine = 9;
const char* const kMetallicGloss = "_METALLICGLOSSMAP";
}  // namespace

void PlayerController::onCreate() {
  Scene& s = scene();
  gameController = s.findObjectOfType<GameController>();
  levelManager = s.findObjectOfType<LevelManager>();
  scoreManager = s.findObjectOfType<ScoreManager>();
  settings = s.findObjectOfType<Settings>();
  moveJoystick = s.findObjectOfType<VirtualJoystick>();
  cam = s.find("MainCamera");
  rb = object().body();
  playerRenderer = object().renderer();
  playerMat = playerRenderer ? playerRenderer->surface : nullptr;
  halo = object().glow();
  source = object().source();
}

void PlayerController::onFirstFrame() {
  paintBall();
  if (rb) rb->setMaxAngularVelocity(terminalRotationSpeed);
  neverOnFire = true;
  if (halo) halo->enabled = false;
  jump = Vec3(0, jumpSpeed, 0);
  waitForPocketSink = Wait{pocketSink ? pocketSink->length() : 0.0f};
}

void PlayerController::paintBall() {
  if (!playerMat || !settings) return;
  const int colour = services().prefs->getInt(settings->playerColour);
  if (colour == 0) {
    playerMat->setColour(playerWhite);
    return;
  }
  const Rgba* metal[] = {&playerBronze, &playerSilver, &playerGold};
  if (colour < 1 || colour > 3) return;  // anything else keeps the level data's look
  playerMat->setColour(*metal[colour - 1]);
  playerMat->enableFeature(kMetallicGloss);
  playerMat->setMetallic(1.0f);
}

void PlayerController::onFrame() {
  probeGround();
  readInput();
  applySpeedDrag(rb);
  lightFire();
}

void PlayerController::probeGround() {
  PhysicsWorld* physics = services().physics;
  grounded = physics && physics->raycastDown(object().position(), kGroundProbe, &object()).has_value();
}

void PlayerController::readInput() {
  const InputState& input = services().input;
  dir = Vec3(input.axis(Axis::Horizontal), 0, input.axis(Axis::Vertical));
  // A held joystick wins outright over the keys.
  const Vec3 stick = moveJoystick ? moveJoystick->InputDirection() : Vec3(0);
  if (!sameVec(stick, Vec3(0))) dir = stick;
  Vec3 turned = cam ? cam->rotation() * dir : dir;
  turned.y = 0;
  rotatedDir = normalised(turned) * magnitude(dir);
}

void PlayerController::applySpeedDrag(Body* rb) {
  if (!rb) return;
  const float speed = magnitude(rb->velocity());
  if (speed > kDragMinSpeed) rb->setDrag(1.0f / speed);
}

void PlayerController::lightFire() {
  if (!scoreManager || !scoreManager->onBlack || !neverOnFire) return;
  if (soundOn() && source && fire) source->playOneShot(*fire, 1.0f);
  if (halo) halo->enabled = true;
  neverOnFire = false;
}

void PlayerController::onPhysicsStep() {
  if (rb && levelManager && levelManager->countdownDone)
    rb->addForce(rotatedDir * moveSpeed * services().clock.deltaTime(), ForceMode::Force);
  // The key reads as gone down in every step of its frame, and in none when the frame has no step.
  if (services().input.keyDown(Key::Space)) Jump();
}

void PlayerController::Jump() {
  if (!grounded || !rb) return;
  if (rb->velocity().y > kMaxJumpRise) return;
  rb->addForce(jump, ForceMode::Impulse);
  if (!soundOn() || !source) return;
  source->setPitch(services().random.range(lowPitchRange, highPitchRange));
  if (jumpCueHit) source->playOneShot(*jumpCueHit, 1.0f);
}

void PlayerController::onContact(const Contact& contact) {
  if (!gameController || !contact.other) return;
  const std::string& tag = contact.other->tag();
  const float speed = magnitude(contact.relativeVelocity);
  if (!breakDone && isObjectBallTag(tag)) breakRack();
  tablePartContact(tag, speed);
  colouredBallContact(tag, speed);
  if (gameController->mode->rules == RuleFamily::NineBall) numberedBallContact(tag, speed);
}

// The first touch of any object ball scatters the whole rack.
void PlayerController::breakRack() {
  if (levelManager) {
    // A ball potted before the break is gone with its object.
    for (Ball* ball : levelManager->ballScripts)
      if (ball && !ball->destroyed()) ball->BreakExplosion();
  }
  breakDone = true;
}

void PlayerController::tablePartContact(const std::string& tag, float speed) {
  const GameController& g = *gameController;
  if (tag == g.Table) {
    contactSound(tableHit, speed);
  } else if (tag == g.Wood) {
    contactSound(woodHit, speed);
  } else if (tag == g.Metal) {
    const float height = rb ? rb->position().y : object().position().y;
    if (height > kMetalSoundAbove) contactSound(metalHit, speed);
  }
}

void PlayerController::colouredBallContact(const std::string& tag, float speed) {
  const GameController& g = *gameController;
  if (tag == g.YellowBall) {
    shotTaken();
    contactSound(ballHit, speed);
  } else if (tag == g.RedBall) {
    foul(ScoreEvent::redHit);
    if (g.mode->redsGrow) {
      rumble(speed);
      if (!soundOn() || !source) return;
      source->setPitch(kIceRedPitch);
      if (ballHit) source->playOneShot(*ballHit, speed / kIceRedDivisor);
      return;
    }
    // The reds chase the player in Rival Reds: touching one is never a shot.
    if (!g.mode->redsChase) shotTaken();
    contactSound(ballHit, speed);
  } else if (tag == g.BlackBall) {
    if (!onBlack()) foul(ScoreEvent::offBlackHit);
    shotTaken();
    contactSound(ballHit, speed);
  }
}

// 9 Ball: the ball that is on must be touched first; the 9 only once it is on.
void PlayerController::numberedBallContact(const std::string& tag, float speed) {
  const int number = gameController->ballNumber(tag);
  if (number == 0) return;
  contactSound(ballHit, speed);
  shotTaken();
  const bool isCurrent = scoreManager && tag == scoreManager->ballCurrentTag;
  if (number <= kLastRegular && !isCurrent) foul(ScoreEvent::offUSRegularHit);
  if (number == kNine && !onBlack()) foul(ScoreEvent::offBlackHit);
}

void PlayerController::foul(ScoreEvent event) {
  if (scoreManager) scoreManager->foul(event);
}

void PlayerController::shotTaken() {
  if (scoreManager) scoreManager->ShotTaken();
}

void PlayerController::contactSound(const SoundClip* clip, float speed) {
  rumble(speed);
  if (soundOn()) playContactSound(services().random, source, clip, speed, lowPitchRange, highPitchRange);
}

void PlayerController::rumble(float speed) {
  if (Settings::rumbleOn(services().prefs)) services().input.requestRumble(speed / kContactDivisor);
}

void PlayerController::playContactSound(Random& random, SoundSource* source, const SoundClip* clip,
                                        float speed, float lowPitch, float highPitch) {
  if (!source) return;
  source->setPitch(random.range(lowPitch, highPitch));
  if (clip) source->playOneShot(*clip, speed / kContactDivisor);
}

bool PlayerController::isObjectBallTag(const std::string& tag) const {
  const GameController& g = *gameController;
  return tag == g.YellowBall || tag == g.RedBall || tag == g.BlackBall || g.ballNumber(tag) != 0;
}

bool PlayerController::onBlack() const { return scoreManager && scoreManager->onBlack; }

// Fell off the table.
void PlayerController::onZoneEnter(SceneObject& zone) {
  if (!gameController || !zone.compareTag(gameController->Floor)) return;
  RespawnPlayer();
  foul(ScoreEvent::playerOffTable);
  if (soundOn() && levelManager) levelManager->FloorHitAudio();
}

// Left a pocket's zone through its bottom: dropped through the pocket.
void PlayerController::onZoneExit(SceneObject& zone) {
  if (!gameController || !zone.compareTag(gameController->Pocket)) return;
  RespawnPlayer();
  foul(ScoreEvent::playerPocketed);
  // A second drop while one sounds plays beside it.
  if (soundOn()) scene().start(*this, PocketAudioQueue());
}

void PlayerController::RespawnPlayer() {
  if (rb) {
    rb->setVelocity(Vec3(0));
    rb->setAngularVelocity(Vec3(0));
  }
  object().setPose(playerStartPos, playerStartRot);
  if (!soundOn() || !levelManager || !levelManager->source || !levelManager->ballDrop) return;
  levelManager->source->playOneShot(*levelManager->ballDrop, kBallDropVolume);
}

TimedSequence PlayerController::PocketAudioQueue() {
  if (source && pocketSink) source->playOneShot(*pocketSink, 1.0f);
  co_await waitForPocketSink;
  if (levelManager && levelManager->source && levelManager->tableMechanism)
    levelManager->source->playOneShot(*levelManager->tableMechanism, 1.0f);
}

bool PlayerController::soundOn() const { return cueless::Settings::soundOn(settings); }

void PlayerController::writeFields(FieldWriter& out) const {
  out.field("moveSpeed", moveSpeed);
  out.field("terminalRotationSpeed", terminalRotationSpeed);
  out.field("jump", jump);
  out.field("jumpSpeed", jumpSpeed);
  out.field("grounded", grounded);
  out.field("dir", dir);
  out.field("rotatedDir", rotatedDir);
  out.field("playerStartPos", playerStartPos);
  out.field("playerStartRot", playerStartRot);
  out.field("neverOnFire", neverOnFire);
  out.field("breakDone", breakDone);
  out.field("lowPitchRange", lowPitchRange);
  out.field("highPitchRange", highPitchRange);
  out.field("waitForPocketSink", waitForPocketSink.seconds);
}

void PlayerController::checkWiring(WiringCheck& check) const {
  check.require("gameController", gameController);
  check.require("levelManager", levelManager);
  check.require("scoreManager", scoreManager);
  check.require("settings", settings);
  check.require("moveJoystick", moveJoystick);
  check.require("rb", rb);
  check.require("cam", cam);
  check.require("playerMat", playerMat);
  check.require("halo", halo);
  check.require("source", source);
  for (const auto& [name, clip] : {std::pair{"jumpCueHit", jumpCueHit},
                                   {"ballHit", ballHit},
                                   {"tableHit", tableHit},
                                   {"woodHit", woodHit},
                                   {"metalHit", metalHit},
                                   {"pocketSink", pocketSink},
                                   {"fire", fire}})
    check.require(name, clip);
}

}  // namespace cueless
