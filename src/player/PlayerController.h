#pragma once
// The player's ball: pushed over the table from the joystick or the keys,
// relative to the camera's heading, once the countdown is over; it jumps,
// takes its colour from the settings and lights its fire glow when the last
// ball is on. Its contacts are judged by the mode's rules (shots and contact
// fouls), its first touch of an object ball breaks the rack, and it goes back
// to the head spot with a foul when it falls off the table or through a pocket.
// Level data supplies: this component on the PlayerBall object, with its body
// (radius below 0.5), renderer, own surface, Glow and SoundSource; `jumpSpeed`,
// and may set `moveSpeed` and `terminalRotationSpeed`; the clips.
#include <string>

#include "core/Component.h"
#include "core/Math.h"
#include "core/TimedSequence.h"

namespace cueless {

class BallVoice;
class Body;
class GameController;
class LevelManager;
class ScoreManager;
enum class ScoreEvent;
class Settings;
class SceneObject;
class SoundSource;
class Surface;
class VirtualJoystick;
struct Glow;
struct MeshRenderer;
struct SoundClip;

class PlayerController : public ComponentOf<PlayerController> {
 public:
  std::string_view typeName() const override { return "PlayerController"; }
  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;
  void onPhysicsStep() override;
  void onContact(const Contact& contact) override;
  void onZoneEnter(SceneObject& zone) override;
  void onZoneExit(SceneObject& zone) override;
  void visitFields(FieldVisitor& fields) const override;
  // The drag of a pushed ball: 1/|v| above a crawl, so the push meets about
  // 1 unit/s of slowing every second whatever the speed (the menu's tilt ball too).
  static void applySpeedDrag(Body* rb);

  // Jumps when the ball stands on something and is not already rising fast.
  void Jump();
  // Back on the head spot, at rest.
  void RespawnPlayer();
  // The drop into the pocket, then the table's ball-return mechanism.
  TimedSequence PocketAudioQueue();

  GameController* gameController = nullptr;
  LevelManager* levelManager = nullptr;
  ScoreManager* scoreManager = nullptr;
  Settings* settings = nullptr;
  VirtualJoystick* moveJoystick = nullptr;
  Body* rb = nullptr;
  SceneObject* cam = nullptr;
  MeshRenderer* playerRenderer = nullptr;
  Surface* playerMat = nullptr;
  Rgba playerWhite = Rgba::bytes(255, 255, 255, 255);
  Rgba playerBronze = Rgba::bytes(150, 50, 0, 255);
  Rgba playerSilver = Rgba::bytes(200, 200, 200, 255);
  Rgba playerGold = Rgba::bytes(255, 150, 0, 255);
  float moveSpeed = 2.0f;
  float terminalRotationSpeed = 25.0f;  // radians per second
  Vec3 jump{0};
  float jumpSpeed = 0;
  bool grounded = false;
  Vec3 dir{0};         // this frame's input: x right, z forward
  Vec3 rotatedDir{0};  // the push in world space, in the table plane
  const Vec3 playerStartPos{0, 0, -7.45f};
  const Quat playerStartRot = euler(0, 180, 0);
  Glow* halo = nullptr;
  bool neverOnFire = false;
  bool breakDone = false;
  SoundSource* source = nullptr;
  const SoundClip* jumpCueHit = nullptr;
  const SoundClip* ballHit = nullptr;
  const SoundClip* tableHit = nullptr;
  const SoundClip* woodHit = nullptr;
  const SoundClip* metalHit = nullptr;
  const SoundClip* pocketSink = nullptr;
  const SoundClip* fire = nullptr;
  float lowPitchRange = 0.9f;
  float highPitchRange = 1.1f;
  Wait waitForPocketSink{0};

 private:
  void paintBall();
  void probeGround();
  void readInput();
  void lightFire();
  void breakRack();
  void judgedContact(const std::string& tag, float speed);
  // Breaks the combo and charges the penalty to the score and the foul display.
  void foul(ScoreEvent event);
  void shotTaken();
  // A pad's rumble for a contact at that speed, where the player wants one.
  void rumble(float speed);
  // The last ball of the level is on; never without a score keeper.
  bool onBlack() const;
  BallVoice voice() const;
};

}  // namespace cueless
