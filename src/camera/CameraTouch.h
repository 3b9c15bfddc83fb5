#pragma once
// The orbit camera of play: a finger dragged outside the UI turns the view
// around the player's ball, a double tap swings it to the other side, and
// every late frame the camera is placed on a sphere around the ball.
// Level data supplies: this component on the MainCamera object; the scene's
// PlayerController, Settings and VirtualJoystick.
#include "core/Component.h"
#include "core/Math.h"

namespace cueless {

class PlayerController;
class Settings;
class VirtualJoystick;
class SceneObject;
struct Touch;

class CameraTouch : public ComponentOf<CameraTouch> {
 public:
  std::string_view typeName() const override { return "CameraTouch"; }
  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;
  void onLateFrame() override;
  void visitFields(FieldVisitor& fields) const override;

  // The camera position from the current angles and distance.
  void SetCamPosition();
  // Turns the screen to the way the device is held.
  void ScreenOrientationCheck();
  void CamRotate180() { currentX += 180.0f; }

  float CurrentX() const { return currentX; }
  void CurrentX(float x) { currentX = x; }
  float CurrentY() const { return currentY; }
  void CurrentY(float y) { currentY = y; }
  Vec2 SwipeDir() const { return swipeDir_; }
  void SwipeDir(Vec2 v) { swipeDir_ = v; }

  PlayerController* playerController = nullptr;
  Settings* settings = nullptr;
  VirtualJoystick* virtualJoystick = nullptr;
  SceneObject* lookAt = nullptr;
  float Zdistance = 0;  // orbit radius, set every frame by the settings
  float currentX = 0;   // yaw, degrees
  float currentY = 0;   // pitch, degrees
  float sensitivityX = 0.25f;
  float sensitivityY = 0.05f;
  float defaultSensitivityX = 0;
  float defaultSensitivityY = 0;
  float isDraggingFixSensitivityX = 0;
  float isDraggingFixSensitivityY = 0;
  Vec3 dir{0};
  static constexpr float Y_ANGLE_MIN = 5.0f;
  static constexpr float Y_ANGLE_MAX = 75.0f;
  Vec2 startPos{0};
  Vec2 endPos{0};
  int fingerCamTouch = 0;
  int fingerCamMoved = 0;
  int fingerJoystickMoved = 0;
  float tapTimeDelta = 0.25f;
  double tapTimer = 0;
  int invertX = 1;
  int invertY = 1;
  Vec3 camPlayPos{0};

 private:
  void touchDown(const Touch& touch, double now);
  void drag(const Touch& touch);
  void turn(float dt);
  bool joystickDragging() const;

  Vec2 swipeDir_{0};
};

}  // namespace cueless
