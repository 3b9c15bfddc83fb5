#include "player/PlayerController.h"

#include "core/FieldWriter.h"
#include "core/Physics.h"
#include "core/PreferenceStore.h"
#include "core/Scene.h"
#include "core/Services.h"
#include "flow/GameController.h"
#include "flow/LevelManager.h"
#include "player/VirtualJoystick.h"
#include "scoring/ScoreManager.h"
#include "settings/Settings.h"

namespace cueless {

namespace {
constexpr float kGroundProbe = 0.5f;    // units below the ball's centre
constexpr float kMaxJumpRise = 3.0f;    // units/s upward beyond which a jump is refused
constexpr float kDragMinSpeed = 0.05f;  // units/s below which the drag is kept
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
  applySpeedDrag();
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

void PlayerController::applySpeedDrag() {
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

bool PlayerController::soundOn() const { return !settings || settings->soundPlayerPrefs == 0; }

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

}  // namespace cueless
