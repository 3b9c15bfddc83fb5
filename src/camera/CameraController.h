#pragma once
// The level-start swoop: from high above the table, looking straight down,
// to the play pose behind the player's ball; then the orbit camera takes over
// and the countdown starts.
// Level data supplies: the MainCamera object (no parent); optionally
// `camPlayPos` for orientations or distance settings outside the table.
#include <string>

#include "core/Component.h"
#include "core/Math.h"
#include "core/TimedSequence.h"

namespace cueless {

class CameraTouch;
class LevelManager;
class Settings;
class StartCountdown;
class SceneObject;

class CameraController : public ComponentOf<CameraController> {
 public:
  std::string_view typeName() const override { return "CameraController"; }
  // Before Settings, so that the level-start camera sees the stored distance as it was.
  int startPriority() const override { return startOrder::kEarly; }
  void onCreate() override;
  void onFirstFrame() override;
  void visitFields(FieldVisitor& fields) const override;

  // The two halves of the swoop; the level manager starts and owns both.
  TimedSequence CoroutineMovePositionCamera();
  TimedSequence CoroutineMoveRotationCamera();
  // The play position for the screen orientation and the distance setting.
  void ScreenStartPosCheck();

  CameraTouch* cameraTouch = nullptr;
  LevelManager* levelManager = nullptr;
  Settings* settings = nullptr;
  StartCountdown* startCountdown = nullptr;
  SceneObject* cam = nullptr;
  Vec3 camTopdownPos{0, 22.5f, -2.5f};
  Quat _camTopdownRot = euler(90, 0, 0);
  Vec3 camPlayPos{0};
  Quat _camPlayRot = euler(30, 0, 0);
  bool cameraIsSwooping = false;
  std::string Countdown = "Countdown";

  // Seconds a swoop lasts; the pose is reached at half of it.
  static constexpr float kSwoopSeconds = 5.0f;
  // The smoother-step curve: 0 at 0, 1 at 1, flat at both ends.
  static float Ease(float x);
  // One step of the shared easing: advances remaining and elapsed by dt and
  // returns the curve's value for the pose.
  static float EaseStep(float& remaining, float& elapsed, float dt);
};

}  // namespace cueless
