#pragma once
// The on-screen stick: while a finger holds it, it reports the direction the
// player's ball follows; a quick second tap makes the ball jump. Every frame it
// lays out itself and the balls-left and shots-taken containers for the screen
// orientation and the joystick side.
// Level data supplies: this component on the joystick object, whose UI
// element takes the pointer; `joystickBackground` (its pivot at 0 or 1 on each
// axis, its anchors together), `joystickCursor` (anchored at the background's
// centre), and the three container rectangles.
#include "core/Component.h"
#include "core/Math.h"

namespace cueless {

class PlayerController;
class UiImage;
struct UiRect;

class VirtualJoystick : public ComponentOf<VirtualJoystick> {
 public:
  std::string_view typeName() const override { return "VirtualJoystick"; }
  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;
  void onPress(const PointerEvent& e) override;
  void onMove(const PointerEvent& e) override;
  void onRelease(const PointerEvent& e) override;
  void visitFields(FieldVisitor& fields) const override;

  // The stick's deflection: y is 0, length at most 1, and exactly zero unless
  // a finger holds the stick (a stick let go of while the pause menu had it
  // switched off reads as let go).
  Vec3 InputDirection() const;
  // Lays out the joystick and the two corner containers.
  void JoystickAlignment();

  PlayerController* playerController = nullptr;
  UiRect* joystickContainerTransform = nullptr;
  UiImage* joystickBackground = nullptr;
  UiImage* joystickCursor = nullptr;
  UiRect* joystickCursorTransform = nullptr;
  UiRect* joystickBackgroundTransform = nullptr;
  UiRect* ballsLeftContainerTransform = nullptr;
  UiRect* shotsTakenContainerTransform = nullptr;
  bool joystickIsDragging = false;
  bool joystickAlignLeft = true;
  float tapTimeDelta = 0.25f;  // seconds
  double tapTimer = 0;         // seconds since the start of the game

  const Vec2 x0Point5y0{0.5f, 0};
  const Vec2 x0y50{0, 50};
  const Vec2 x50y50{50, 50};
  const Vec2 xMinus50y50{-50, 50};
  const Vec2 x10y10{10, 10};
  const Vec2 xMinus10y10{-10, 10};
  const Vec2 x1y0{1, 0};
  const Vec2 vector2Zero{0, 0};

 private:
  void deflect(const PointerEvent& e);
  void releaseStick();
  bool fingerHeld() const;
  static void place(UiRect* rect, Vec2 anchor, Vec2 position);

  Vec3 inputDirection_{0};
  int finger_ = -1;  // the finger that holds the stick
};

}  // namespace cueless
