#pragma once
// The menu table's ball: rolled by tilting the device while no menu screen
// shows. It shares the player's ball's speed drag, fire glow (lit once the
// black is on), contact sounds, respawn and pocket sounds, with no jump and no
// score or fouls.
// Level data supplies: this component on the MenuBall object (tag "Player"),
// with its body, Glow and SoundSource; `moveSpeedAccelerometer`; the clips.
#include <string>

#include "core/Component.h"
#include "core/Math.h"
#include "core/TimedSequence.h"

namespace cueless {

class BallVoice;
class Body;
class GameController;
class MainMenu;
class Settings;
class SoundSource;
struct Glow;
struct SoundClip;

class Accelerometer : public ComponentOf<Accelerometer> {
 public:
  std::string_view typeName() const override { return "Accelerometer"; }
  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;
  void onPhysicsStep() override;
  void onContact(const Contact& contact) override;
  void onZoneEnter(SceneObject& zone) override;
  void onZoneExit(SceneObject& zone) override;
  void visitFields(FieldVisitor& fields) const override;

  // Back on the head spot, at rest.
  void RespawnPlayer();
  // The drop into the pocket, then the pocket's mechanism.
  TimedSequence PocketAudioQueue();

  GameController* gameController = nullptr;
  MainMenu* mainMenu = nullptr;
  Settings* settings = nullptr;
  Body* rb = nullptr;
  SoundSource* source = nullptr;
  Vec3 movement{0};  // the tilt, in g
  float moveSpeedAccelerometer = 0;
  float terminalRotationSpeed = 25.0f;  // radians per second
  const Vec3 x90{90, 0, 0};             // Euler degrees: the flat-device correction
  const Vec3 playerRespawnPos{0, 0, -7.45f};
  Glow* halo = nullptr;
  bool neverOnFire = false;
  bool isFlat = true;  // the device is held flat rather than upright
  const SoundClip* ballHit = nullptr;
  const SoundClip* tableHit = nullptr;
  const SoundClip* woodHit = nullptr;
  const SoundClip* metalHit = nullptr;
  const SoundClip* pocketSink = nullptr;
  const SoundClip* pocketMechanism = nullptr;
  const SoundClip* floorHit = nullptr;
  const SoundClip* fire = nullptr;
  float lowPitchRange = 0.9f;
  float highPitchRange = 1.1f;
  Wait waitForPocketSink{0};

 private:
  void lightFire();
  BallVoice voice() const;
};

}  // namespace cueless
