#pragma once
// An object ball: its damping, its own contact sounds, the return to a fixed
// spot when it falls off the table (a foul where the score is kept), and its
// push at the break. In US 8 Ball it turns the level data's numbered tags into
// the yellow, red and black ones at creation.
// Level data supplies: this component on each ball template, with its body
// and SoundSource; the clips `ballHit` and `tableHit`.
#include "core/Component.h"
#include "core/Math.h"

namespace cueless {

class BallVoice;
class Body;
class GameController;
class LevelManager;
class PlayerController;
class ScoreManager;
enum class ScoreEvent;
class Settings;
class SoundSource;
struct SoundClip;

class Ball : public ComponentOf<Ball> {
 public:
  std::string_view typeName() const override { return "Ball"; }
  void onCreate() override;
  void onFirstFrame() override;
  void onContact(const Contact& collision) override;
  void onZoneEnter(SceneObject& other) override;
  void visitFields(FieldVisitor& fields) const override;

  void RespawnYellow();
  void RespawnRed();
  void RespawnBlack();
  // The numbered ball's own spot; any other tag stays where it is.
  void RespawnUS();
  // A push along -x, -z, both or neither, stronger the faster the player's
  // ball moves at the break.
  void BreakExplosion();

  GameController* gameController = nullptr;
  LevelManager* levelManager = nullptr;
  PlayerController* playerController = nullptr;
  ScoreManager* scoreManager = nullptr;  // none in the menu
  Settings* settings = nullptr;
  Body* rb = nullptr;
  float drag = 0.4f;
  float terminalRotationSpeed = 25;  // radians per second
  // The return spots, 0.9 above the rack's ball centres.
  const Vec3 respawnBlack{0, 0, 2.7f};
  const Vec3 respawnFrontBack{0, 0, -10};
  const Vec3 respawnFrontLeft{-2.5f, 0, -7.5f};
  const Vec3 respawnFrontRight{2.5f, 0, -7.5f};
  const Vec3 respawnMiddleBack{0, 0, -5};
  const Vec3 respawnMiddleLeft{-2.5f, 0, -2.5f};
  const Vec3 respawnMiddle{0, 0, -2.5f};
  const Vec3 respawnMiddleRight{2.5f, 0, -2.5f};
  const Vec3 respawnMiddleFront{0, 0, 0};
  SoundSource* source = nullptr;
  const SoundClip* ballHit = nullptr;
  const SoundClip* tableHit = nullptr;
  float lowPitchRange = 0.9f;
  float highPitchRange = 1.1f;

 private:
  void retagForUS8Ball();
  // Back to the spot of the kind of ball that fell off.
  void respawnAfter(ScoreEvent foul);
  void respawnAt(const Vec3* spot);
  BallVoice voice() const;
};

}  // namespace cueless
