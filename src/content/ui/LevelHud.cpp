#include "content/ui/LevelHud.h"

#include "camera/CameraTouch.h"
#include "content/ui/UiKit.h"
#include "flow/LevelManager.h"
#include "player/VirtualJoystick.h"

namespace cueless::ui {

namespace {

constexpr float kRoundButton = 112;
constexpr float kEdge = 32;        // the HUD's distance from the screen's edges
constexpr float kStickSize = 320;  // the joystick's touch area
constexpr float kKnobSize = 136;
constexpr Vec2 kCornerBox{300, 120};  // the balls-left and shots-taken containers
// A dark base under a white knob and rim, so the stick reads on the white ice
// as well as on the darker cloths.
constexpr Rgba kStickBase = Rgba::bytes(10, 14, 22, 170);
constexpr Rgba kStickRim = Rgba::bytes(255, 255, 255, 150);
constexpr Rgba kKnob = Rgba::bytes(250, 250, 252, 245);

TextLabel& clock(Scene& scene, SceneObject& canvas) {
  UiPanel& pill =
      panel(scene, "timerCanvas", canvas, at({0.5f, 1}, {0, -kEdge}, {230, 100}), style::kHudPill, 50);
  return label(scene, "timerText", pill.object(), fill(), "00", 60, true);
}

// The stick: a touch area whose background takes the deflection from its
// bottom-left pivot, the knob anchored at the background's centre. It stands
// at the top of its container, clear of the corner box that shares its
// corner of the screen.
SceneObject& joystick(Scene& scene, SceneObject& canvas, SceneObject& play) {
  UiPanel& container = panel(scene, "joystickContainerTransform", play,
                             at({0, 0}, {50, 50}, {kStickSize, kStickSize + kCornerBox.y}));
  UiPanel& area =
      panel(scene, "virtualJoystickGO", container.object(), at({0.5f, 1}, {0, 0}, {kStickSize, kStickSize}));
  area.raycastTarget = true;
  SceneObject& stick = area.object();
  auto& component = stick.add<VirtualJoystick>();

  UiImage& background =
      element<UiImage>(scene, "joystickBackground", stick, at({0, 0}, {0, 0}, {kStickSize, kStickSize}));
  background.shape = ImageShape::Circle;
  background.colour = kStickBase;
  UiImage& rim = element<UiImage>(scene, "joystickRim", background.object(), fill());
  rim.shape = ImageShape::Ring;
  rim.colour = kStickRim;
  UiImage& knob =
      element<UiImage>(scene, "joystickCursor", background.object(), centred({0, 0}, {kKnobSize, kKnobSize}));
  knob.shape = ImageShape::Circle;
  knob.colour = kKnob;

  component.joystickContainerTransform = &container.rect;
  component.joystickBackground = &background;
  component.joystickCursor = &knob;
  component.ballsLeftContainerTransform =
      &panel(scene, "ballsLeftContainerTransform", canvas, at({1, 0}, {-10, 10}, kCornerBox)).rect;
  component.shotsTakenContainerTransform =
      &panel(scene, "shotsTakenContainerTransform", canvas, at({0, 0}, {10, 10}, kCornerBox)).rect;
  return stick;
}

}  // namespace

LevelHud buildLevelHud(Scene& scene, SceneObject& canvas, LevelManager& level, CameraTouch& cameraTouch) {
  LevelHud hud;
  hud.timerText = &clock(scene, canvas);
  hud.staticCanvas = &panel(scene, "staticCanvas", canvas, fill());
  SceneObject& play = hud.staticCanvas->object();
  iconButton(scene, "togglePauseMenuButton", play, at({1, 1}, {-kEdge, -kEdge}, {kRoundButton, kRoundButton}),
             "pause", [&level] { level.TogglePauseMenu(); })
      .shortcut = Key::Escape;
  iconButton(scene, "camRotate180Button", canvas,
             at({1, 1}, {-kEdge, -2 * kEdge - kRoundButton}, {kRoundButton, kRoundButton}), "camera",
             [&cameraTouch] { cameraTouch.CamRotate180(); });
  hud.virtualJoystickGO = &joystick(scene, canvas, play);
  return hud;
}

}  // namespace cueless::ui
