#pragma once
// What a level shows over the table during play: the clock, the pause and
// camera buttons, the joystick and the corner containers it lays out.
#include "core/Scene.h"
#include "core/Ui.h"

namespace cueless {

class CameraTouch;
class LevelManager;

namespace ui {

struct LevelHud {
  TextLabel* timerText = nullptr;
  SceneObject* virtualJoystickGO = nullptr;  // carries the VirtualJoystick, wired here
};

LevelHud buildLevelHud(Scene& scene, SceneObject& canvas, LevelManager& level, CameraTouch& cameraTouch);

}  // namespace ui
}  // namespace cueless
