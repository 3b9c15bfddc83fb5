/*
 * Moves the level camera from its overhead pose to the play pose in two coroutines, one for
 * position and one for rotation. The first frame sets the overhead pose and picks the play
 * position from the screen orientation and the stored distance setting. Each coroutine keeps its
 * own timers and advances them through EaseStep, so the two stay in step when started together.
 * The position half also holds the touch camera off, then hands over to it and starts the
 * countdown animation.
 */
#include "camera/CameraController.h"

#include "camera/CameraTouch.h"
#include "core/AnimPlayer.h"
#include "core/FieldVisitor.h"
#include "core/PreferenceStore.h"
#include "core/Scene.h"
#include "core/Services.h"
#include "flow/LevelManager.h"
#include "flow/StartCountdown.h"
#include "settings/Settings.h"

namespace cueless {

void CameraController::onCreate() {
  cameraTouch = scene().findObjectOfType<CameraTouch>();
  levelManager = scene().findObjectOfType<LevelManager>();
  settings = scene().findObjectOfType<Settings>();
  startCountdown = scene().findObjectOfType<StartCountdown>();
  cam = scene().find("MainCamera");
}

void CameraController::onFirstFrame() {
  // Comes before ScreenStartPosCheck, which chooses by the screen orientation that this call may
  // change.
  if (cameraTouch) cameraTouch->ScreenOrientationCheck();
  if (cam) cam->setPose(camTopdownPos, _camTopdownRot);
  ScreenStartPosCheck();
}

void CameraController::ScreenStartPosCheck() {
  // Each step is one unit further back along the play view's 30° line of
  // sight; portrait takes the landscape entry of the next setting.
  static const Vec3 kPositions[] = {{0, 1.03925f, -10.91393f},
                                    {0, 1.53925f, -11.78013f},
                                    {0, 2.03925f, -12.64615f},
                                    {0, 2.53925f, -13.51218f}};
  if (!settings) return;
  const int setting = services().prefs->getInt(settings->camDistance);
  // Portrait reads entry setting + 1, so 2 is the highest setting the four entries allow: setting
  // 1 takes entry 1 in landscape and entry 2 in portrait. Other values leave camPlayPos as it was.
  if (setting < 0 || setting > 2) return;
  switch (services().input.screenOrientation()) {
    case ScreenOrientation::LandscapeLeft:
    case ScreenOrientation::LandscapeRight:
      camPlayPos = kPositions[setting];
      break;
    case ScreenOrientation::Portrait:
    case ScreenOrientation::PortraitUpsideDown:
      camPlayPos = kPositions[setting + 1];
      break;
    default:
      break;
  }
}

float CameraController::Ease(float x) { return x * x * x * (x * (6.0f * x - 15.0f) + 10.0f); }

float CameraController::EaseStep(float& remaining, float& elapsed, float dt) {
  // Remaining shrinks while elapsed grows, so the pose is reached halfway.
  remaining -= dt;
  elapsed += dt;
  if (elapsed > remaining) elapsed = remaining;
  // For a 5 s swoop, 1.25 s in gives 1.25 / 3.75 = 1/3, which Ease turns into about 0.21; from 2.5
  // s on the clamp holds the ratio at 1. The last step can take remaining to zero or below, where
  // 1 stands in for the division.
  const float x = remaining > 0 ? elapsed / remaining : 1.0f;
  return Ease(x);
}

TimedSequence CameraController::CoroutineMovePositionCamera() {
  // The touch camera sets this object's pose in its late frame, so left enabled it would overwrite
  // the swoop.
  if (cameraTouch) cameraTouch->setEnabled(false);
  if (levelManager) levelManager->countdownDone = false;
  float remaining = kSwoopSeconds;
  float elapsed = 0;
  cameraIsSwooping = true;
  const Vec3 start = cam ? cam->localPosition() : Vec3(0);
  // Read once: a change of camPlayPos during the swoop does not redirect it.
  const Vec3 end = camPlayPos;
  while (remaining > 0) {
    const float t = EaseStep(remaining, elapsed, services().clock.deltaTime());
    if (cam) cam->setLocalPosition(start + (end - start) * t);
    co_await NextFrame{};
  }
  cameraIsSwooping = false;
  if (cameraTouch) cameraTouch->setEnabled(true);
  if (startCountdown && startCountdown->animator) startCountdown->animator->play(Countdown);
}

TimedSequence CameraController::CoroutineMoveRotationCamera() {
  float remaining = kSwoopSeconds;
  float elapsed = 0;
  cameraIsSwooping = true;
  while (remaining > 0) {
    const float t = EaseStep(remaining, elapsed, services().clock.deltaTime());
    if (cam) cam->setLocalRotation(slerp(_camTopdownRot, _camPlayRot, t));
    co_await NextFrame{};
  }
  cameraIsSwooping = false;
}

void CameraController::visitFields(FieldVisitor& fields) const {
  fields.field("camTopdownPos", camTopdownPos);
  fields.field("_camTopdownRot", _camTopdownRot);
  fields.field("camPlayPos", camPlayPos);
  fields.field("_camPlayRot", _camPlayRot);
  fields.field("cameraIsSwooping", cameraIsSwooping);
  fields.field("Countdown", Countdown);
  fields.require("cameraTouch", cameraTouch);
  fields.require("levelManager", levelManager);
  fields.require("settings", settings);
  fields.require("startCountdown", startCountdown);
  fields.require("cam", cam);
}

}  // namespace cueless
