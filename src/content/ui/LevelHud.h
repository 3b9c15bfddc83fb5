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
  // The play-only controls (pause button, joystick) stand in the score
  // keeper's static canvas, so the finish hides them with the other in-play
  // displays.
  UiPanel* staticCanvas = nullptr;
  SceneObject* virtualJoystickGO = nullptr;  // carries the VirtualJoystick, wired here
};

LevelHud buildLevelHud(Scene& scene, SceneObject& canvas, LevelManager& level, CameraTouch& cameraTouch);

}  // namespace ui
}  // namespace cueless
