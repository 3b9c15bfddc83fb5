/*
 * Turns touches into a yaw and a pitch, and places the camera from them on a sphere around the
 * player's ball. In each frame the touches update swipeDir_, the offset from where the steering
 * finger went down, and turn() uses it as a turning speed rather than a distance, so a finger held
 * still off its start keeps the view turning. The late frame then derives the position from the
 * angles and aims the camera at the ball. Finger ids tell the steering finger from one that has
 * moved over the UI.
 */
#include "camera/CameraTouch.h"

#include <cmath>

#include "core/FieldVisitor.h"
#include "core/Scene.h"
#include "core/Services.h"
#include "player/PlayerController.h"
#include "player/VirtualJoystick.h"
#include "settings/Settings.h"

namespace cueless {

namespace {
// A swipe shorter than this many screen units turns nothing.
constexpr float kDeadBand = 25.0f;
}  // namespace

void CameraTouch::onCreate() {
  playerController = scene().findObjectOfType<PlayerController>();
  settings = scene().findObjectOfType<Settings>();
  virtualJoystick = scene().findObjectOfType<VirtualJoystick>();
  lookAt = playerController ? &playerController->object() : nullptr;
}

void CameraTouch::onFirstFrame() {
  // onFrame overwrites sensitivityX and sensitivityY, so the starting values are kept here as the
  // ones to go back to. While the joystick is dragged, two thirds of them apply: 0.25 becomes
  // about 0.167.
  defaultSensitivityX = sensitivityX;
  defaultSensitivityY = sensitivityY;
  isDraggingFixSensitivityX = defaultSensitivityX / 1.5f;
  isDraggingFixSensitivityY = defaultSensitivityY / 1.5f;
  // The same view as CameraController's default play rotation, 30 degrees down with no yaw, so the
  // orbit carries on from where the swoop ends.
  currentY = 30.0f;
  currentX = 0.0f;
  swipeDir_ = Vec2(0);
}

bool CameraTouch::joystickDragging() const { return virtualJoystick && virtualJoystick->joystickIsDragging; }

void CameraTouch::onFrame() {
  const bool dragging = joystickDragging();
  sensitivityX = dragging ? isDraggingFixSensitivityX : defaultSensitivityX;
  sensitivityY = dragging ? isDraggingFixSensitivityY : defaultSensitivityY;
  ScreenOrientationCheck();
  if (settings) settings->CameraDistanceSettings();

  const InputState& input = services().input;
  const GameClock& clock = services().clock;
  // At time scale 0 touches neither start, move nor end a swipe.
  const bool running = clock.timeScale() != 0;
  const int count = input.touchCount();
  for (int i = 0; i < count; ++i) {
    const Touch& touch = input.touch(i);
    if (running && touch.phase == TouchPhase::Began && !input.isOverUi(touch.fingerId))
      touchDown(touch, clock.preciseTime());
    if (running && touch.phase == TouchPhase::Moved) drag(touch);
    if (running && touch.phase == TouchPhase::Ended) swipeDir_ = Vec2(0);
    // Inside the loop on purpose: a thumb on the joystick and a finger on the
    // view turn the camera twice, which the dragging factors temper.
    turn(clock.deltaTime());
  }
}

void CameraTouch::touchDown(const Touch& touch, double now) {
  fingerCamTouch = touch.fingerId;
  swipeDir_ = Vec2(0);
  startPos = touch.position;
  // Two touches less than tapTimeDelta apart make a double tap. The yaw is not wrapped, so
  // repeated double taps take it from 0 to 180 to 360. A quick third tap turns again, since
  // tapTimer is renewed by each touch.
  if (now - tapTimer < static_cast<double>(tapTimeDelta)) currentX += 180.0f;
  tapTimer = now;
}

void CameraTouch::drag(const Touch& touch) {
  // A finger over the UI is remembered as the possible joystick finger and leaves the swipe
  // unchanged.
  if (services().input.isOverUi(touch.fingerId)) {
    fingerJoystickMoved = touch.fingerId;
    return;
  }
  fingerCamMoved = touch.fingerId;
  // Just the finger that last went down outside the UI steers; an earlier one still moving is
  // ignored.
  if (touch.fingerId != fingerCamTouch) return;
  // Covers a steering finger that has passed over the UI and come back out while the joystick is
  // being dragged.
  if (touch.fingerId == fingerJoystickMoved && joystickDragging()) return;
  endPos = touch.position;
  swipeDir_ = startPos - endPos;
}

void CameraTouch::turn(float dt) {
  // With the default factors, a finger 100 units to the right of its start gives a swipe of -100
  // and adds 0.25 * 100 = 25 degrees of yaw a second. The dead band applies to each axis
  // separately.
  if (std::abs(swipeDir_.x) > kDeadBand)
    currentX -= dt * sensitivityX * swipeDir_.x * static_cast<float>(invertX);
  if (std::abs(swipeDir_.y) > kDeadBand)
    currentY += dt * static_cast<float>(invertY) * sensitivityY * swipeDir_.y;
  // Keeps the pitch between 5 and 75 degrees, so the camera neither sinks to the ball's level nor
  // passes over the top.
  currentY = clampf(currentY, Y_ANGLE_MIN, Y_ANGLE_MAX);
}

void CameraTouch::onLateFrame() {
  SetCamPosition();
  // Without a ball camPlayPos is still computed, around the origin, but the object is not moved.
  if (!lookAt) return;
  const Vec3 target = lookAt->position();
  object().setPose(camPlayPos, lookRotation(target - camPlayPos));
}

void CameraTouch::SetCamPosition() {
  dir = Vec3(0, 0, -Zdistance);
  const Vec3 target = lookAt ? lookAt->position() : Vec3(0);
  // The offset starts straight behind the target and is then rotated: radius 10, pitch 30 and yaw
  // 0 put the camera 5 up and about 8.66 back along -z.
  camPlayPos = target + euler(currentY, currentX, 0) * dir;
}

void CameraTouch::ScreenOrientationCheck() {
  InputState& input = services().input;
  ScreenOrientation wanted;
  switch (input.deviceOrientation()) {
    case DeviceOrientation::LandscapeLeft:
      wanted = ScreenOrientation::LandscapeLeft;
      break;
    case DeviceOrientation::LandscapeRight:
      wanted = ScreenOrientation::LandscapeRight;
      break;
    case DeviceOrientation::Portrait:
      wanted = ScreenOrientation::Portrait;
      break;
    case DeviceOrientation::PortraitUpsideDown:
      wanted = ScreenOrientation::PortraitUpsideDown;
      break;
    default:
      return;  // flat or unknown: the screen keeps its last orientation
  }
  if (input.screenOrientation() != wanted) input.setScreenOrientation(wanted);
}

void CameraTouch::visitFields(FieldVisitor& fields) const {
  fields.field("Zdistance", Zdistance);
  fields.field("currentX", currentX);
  fields.field("currentY", currentY);
  fields.field("sensitivityX", sensitivityX);
  fields.field("sensitivityY", sensitivityY);
  fields.field("defaultSensitivityX", defaultSensitivityX);
  fields.field("defaultSensitivityY", defaultSensitivityY);
  fields.field("isDraggingFixSensitivityX", isDraggingFixSensitivityX);
  fields.field("isDraggingFixSensitivityY", isDraggingFixSensitivityY);
  fields.field("dir", dir);
  fields.field("Y_ANGLE_MIN", Y_ANGLE_MIN);
  fields.field("Y_ANGLE_MAX", Y_ANGLE_MAX);
  fields.field("startPos", startPos);
  fields.field("endPos", endPos);
  fields.field("SwipeDir", swipeDir_);
  fields.field("fingerCamTouch", fingerCamTouch);
  fields.field("fingerCamMoved", fingerCamMoved);
  fields.field("fingerJoystickMoved", fingerJoystickMoved);
  fields.field("tapTimeDelta", tapTimeDelta);
  fields.field("tapTimer", tapTimer);
  fields.field("invertX", invertX);
  fields.field("invertY", invertY);
  fields.field("camPlayPos", camPlayPos);
  fields.require("playerController", playerController);
  fields.require("settings", settings);
  fields.require("virtualJoystick", virtualJoystick);
  fields.require("lookAt", lookAt);
}

}  // namespace cueless
