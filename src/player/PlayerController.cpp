/*
 * Turns player input into pushes and jumps of the ball and turns the ball's contacts into sounds,
 * shots and fouls. Each frame stores whether the ball is grounded and which way it is steered; the
 * physics step and Jump() then act on those stored values. A contact may first break the rack,
 * then sounds the table part, and last goes to the mode's rules, whose verdict is passed to the
 * ScoreManager. Leaving the table by the floor or a pocket respawns the ball and charges a foul.
 * Scene lookups may come back null, so most uses are guarded.
 */
#include "player/PlayerController.h"

#include "core/Audio.h"
#include "core/FieldVisitor.h"
#include "core/Physics.h"
#include "core/PreferenceStore.h"
#include "core/Scene.h"
#include "core/Services.h"
#include "flow/GameController.h"
#include "flow/LevelManager.h"
#include "player/VirtualJoystick.h"
#include "scoring/ScoreManager.h"
#include "settings/Settings.h"
#include "table/Ball.h"
#include "table/BallVoice.h"

namespace cueless {

namespace {
// Measured from the centre, so it must exceed the ball's radius for the ray to come out below the
// ball and find the table.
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
  // Changes to this surface show on the ball, which is why paintBall() works on it alone.
  playerMat = playerRenderer ? playerRenderer->surface : nullptr;
  halo = object().glow();
  source = object().source();
}

void PlayerController::onFirstFrame() {
  paintBall();
  if (rb) rb->setMaxAngularVelocity(terminalRotationSpeed);
  // The flag is false until this point, so lightFire() can do nothing before the first frame has
  // put the halo out.
  neverOnFire = true;
  if (halo) halo->enabled = false;
  // Built once from the level's jumpSpeed; a later change to jumpSpeed does not reach Jump().
  jump = Vec3(0, jumpSpeed, 0);
  waitForPocketSink = Wait{pocketSink ? pocketSink->length() : 0.0f};
}

void PlayerController::paintBall() {
  if (!playerMat || !settings) return;
  // The stored number picks the look: 0 is white, 1 bronze, 2 silver and 3 gold. White returns
  // early and so never gets the metallic feature.
  const int colour = services().prefs->getInt(settings->playerColour);
  if (colour == 0) {
    playerMat->setColour(playerWhite);
    return;
  }
  const Rgba* metal[] = {&playerBronze, &playerSilver, &playerGold};
  if (colour < 1 || colour > 3) return;  // anything else keeps the level data's look
  // The range check above keeps this index within the three entries; for example colour 2 reads
  // metal[1], the silver.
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
  // Kept until the next frame's probe, so every Jump() in between, from the key or the joystick's
  // tap, judges by this one answer.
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
  // Flattening the turned vector shortens it when the camera looks down, so its length is restored
  // from the input. With the camera pitched 60 degrees, a full push forward keeps only 0.5 in the
  // plane and is scaled back to 1, while half a deflection stays half.
  rotatedDir = normalised(turned) * magnitude(dir);
}

void PlayerController::applySpeedDrag(Body* rb) {
  if (!rb) return;
  const float speed = magnitude(rb->velocity());
  // At 4 units/s the drag is 0.25, at 0.5 units/s it is 2. Near zero the quotient would grow
  // without bound, so below the limit the last value stays, which keeps it under 20.
  if (speed > kDragMinSpeed) rb->setDrag(1.0f / speed);
}

void PlayerController::lightFire() {
  // Clearing neverOnFire below makes this happen once, although onBlack is read every frame.
  if (!scoreManager || !scoreManager->onBlack || !neverOnFire) return;
  voice().play(fire, 1.0f);
  if (halo) halo->enabled = true;
  neverOnFire = false;
}

void PlayerController::onPhysicsStep() {
  // The push waits for the countdown's end, and without a LevelManager it never comes.
  if (rb && levelManager && levelManager->countdownDone)
    rb->addForce(rotatedDir * moveSpeed * services().clock.deltaTime(), ForceMode::Force);
  // The key reads as gone down in every step of its frame, and in none when the frame has no step.
  if (services().input.keyDown(Key::Space)) Jump();
}

void PlayerController::Jump() {
  if (!grounded || !rb) return;
  // The grounded flag can be a frame old, so a second call in the same frame could add another
  // impulse. Once the first has the ball rising faster than the limit, this refuses it.
  if (rb->velocity().y > kMaxJumpRise) return;
  rb->addForce(jump, ForceMode::Impulse);
  voice().jump(jumpCueHit);
}

void PlayerController::onContact(const Contact& contact) {
  if (!gameController || !contact.other) return;
  const std::string& tag = contact.other->tag();
  const float speed = magnitude(contact.relativeVelocity);
  // Runs before the contact is judged, so the rack scatters even when the touched ball turns out
  // to be a foul.
  if (!breakDone && rules::isObjectBall(tag)) breakRack();
  const float height = rb ? rb->position().y : object().position().y;
  voice().tablePart(tag, tableHit, woodHit, metalHit, speed, height);
  judgedContact(tag, speed);
}

// The first touch of any object ball scatters the whole rack.
void PlayerController::breakRack() {
  if (levelManager) {
    // A ball potted before the break is gone with its object.
    for (Ball* ball : levelManager->ballScripts)
      if (ball && !ball->destroyed()) ball->BreakExplosion();
  }
  // Set even without a LevelManager, so the break is tried only once.
  breakDone = true;
}

// The rules judge a touched ball; every ball they judge sounds.
void PlayerController::judgedContact(const std::string& tag, float speed) {
  // The view borrows the score manager's tag rather than copying it. The verdict is reached before
  // foul() or shotTaken() runs, so what those do to the score state cannot sway it.
  const std::string_view onBall = scoreManager ? std::string_view(scoreManager->ballCurrentTag) : "";
  const rules::Table table{*gameController->mode, onBall, onBlack()};
  const rules::ContactCall call = rules::contact(table, tag);
  if (call.foul) foul(*call.foul);
  if (call.shot) shotTaken();
  // A contact that is neither foul nor shot, such as one with a cushion, gets no ball sound and no
  // rumble here; onContact() has already offered it to the table-part sounds.
  if (!call.foul && !call.shot) return;
  rumble(speed);
  // In a mode where the reds grow, a red gives a snow thud in place of the usual ball click, from
  // the same clip.
  if (tag == gameController->RedBall && gameController->mode->redsGrow) {
    voice().snowThud(ballHit, speed);
  } else {
    voice().contact(ballHit, speed);
  }
}

void PlayerController::foul(ScoreEvent event) {
  if (scoreManager) scoreManager->foul(event);
}

void PlayerController::shotTaken() {
  if (scoreManager) scoreManager->ShotTaken();
}

// A pad's rumble for a contact at that speed, as strong as the contact's sound, where the player wants one.
void PlayerController::rumble(float speed) {
  if (Settings::rumbleOn(services().prefs))
    services().input.requestRumble(speed / ballVoice::kContactDivisor);
}

bool PlayerController::onBlack() const { return scoreManager && scoreManager->onBlack; }

// Fell off the table.
void PlayerController::onZoneEnter(SceneObject& zone) {
  if (!gameController || !zone.compareTag(gameController->Floor)) return;
  RespawnPlayer();
  // Charged whether or not sound is on; only the floor sound below depends on the voice.
  foul(ScoreEvent::playerOffTable);
  if (voice().on() && levelManager) levelManager->FloorHitAudio();
}

// Left a pocket's zone through its bottom: dropped through the pocket.
void PlayerController::onZoneExit(SceneObject& zone) {
  if (!gameController || !zone.compareTag(gameController->Pocket)) return;
  RespawnPlayer();
  foul(ScoreEvent::playerPocketed);
  // A second drop while one sounds plays beside it.
  if (voice().on()) scene().start(*this, PocketAudioQueue());
}

void PlayerController::RespawnPlayer() {
  // The body is stopped before it is placed, otherwise the ball would roll off the head spot with
  // the speed it fell at.
  if (rb) {
    rb->setVelocity(Vec3(0));
    rb->setAngularVelocity(Vec3(0));
  }
  object().setPose(playerStartPos, playerStartRot);
  if (levelManager) voice().drop(levelManager->source, levelManager->ballDrop);
}

TimedSequence PlayerController::PocketAudioQueue() {
  // The ball's source plays the drop and the table's source plays the mechanism, so the second
  // sound does not come from the ball.
  SoundSource* table = levelManager ? levelManager->source : nullptr;
  return BallVoice::pocketSequence(source, pocketSink, waitForPocketSink, table,
                                   levelManager ? levelManager->tableMechanism : nullptr);
}

BallVoice PlayerController::voice() const {
  // Built anew for each use, so it carries the current pitch range and whatever source the object
  // was found to have.
  return {settings, source, services().random, lowPitchRange, highPitchRange};
}

void PlayerController::visitFields(FieldVisitor& fields) const {
  fields.field("moveSpeed", moveSpeed);
  fields.field("terminalRotationSpeed", terminalRotationSpeed);
  fields.field("jump", jump);
  fields.field("jumpSpeed", jumpSpeed);
  fields.field("grounded", grounded);
  fields.field("dir", dir);
  fields.field("rotatedDir", rotatedDir);
  fields.field("playerStartPos", playerStartPos);
  fields.field("playerStartRot", playerStartRot);
  fields.field("neverOnFire", neverOnFire);
  fields.field("breakDone", breakDone);
  fields.field("lowPitchRange", lowPitchRange);
  fields.field("highPitchRange", highPitchRange);
  fields.field("waitForPocketSink", waitForPocketSink.seconds);
  fields.require("gameController", gameController);
  fields.require("levelManager", levelManager);
  fields.require("scoreManager", scoreManager);
  fields.require("settings", settings);
  fields.require("moveJoystick", moveJoystick);
  fields.require("rb", rb);
  fields.require("cam", cam);
  fields.require("playerMat", playerMat);
  fields.require("halo", halo);
  fields.require("source", source);
  // The first entry spells out std::pair to fix the list's element type; the others convert to it.
  for (const auto& [name, clip] : {std::pair{"jumpCueHit", jumpCueHit},
                                   {"ballHit", ballHit},
                                   {"tableHit", tableHit},
                                   {"woodHit", woodHit},
                                   {"metalHit", metalHit},
                                   {"pocketSink", pocketSink},
                                   {"fire", fire}})
    fields.require(name, clip);
}

}  // namespace cueless
