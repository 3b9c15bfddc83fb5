/*
 * Turns a finger's position on the stick's background into a direction for the ball, and a quick
 * second tap into a jump. Presses and moves both go through deflect(), which stores the direction
 * and moves the cursor, while releaseStick() undoes both. The stored finger id is checked against
 * the live touches whenever the direction is read, so a release that never arrived cannot keep the
 * ball moving. The frame step drops such a lost finger and then lays the screen out again.
 */
#include "player/VirtualJoystick.h"

#include "core/FieldVisitor.h"
#include "core/Scene.h"
#include "core/Services.h"
#include "core/Ui.h"
#include "player/PlayerController.h"

namespace cueless {

void VirtualJoystick::onCreate() { playerController = scene().findObjectOfType<PlayerController>(); }

void VirtualJoystick::onFirstFrame() {
  // These point into the images' own rectangles, so they stay usable only as long as the images
  // do.
  joystickCursorTransform = joystickCursor ? &joystickCursor->rect : nullptr;
  joystickBackgroundTransform = joystickBackground ? &joystickBackground->rect : nullptr;
  inputDirection_ = Vec3(0);
}

void VirtualJoystick::onFrame() {
  // The stick may have been let go of while it was switched off, and then no
  // release came to it.
  if (joystickIsDragging && !fingerHeld()) releaseStick();
  JoystickAlignment();
}

Vec3 VirtualJoystick::InputDirection() const {
  // Checked on reading as well as in onFrame(), because a reader may ask before this component's
  // frame step has cleaned up, or while it is switched off.
  return joystickIsDragging && fingerHeld() ? inputDirection_ : Vec3(0);
}

bool VirtualJoystick::fingerHeld() const {
  // A finger missing from the list counts as lifted, just like one whose touch has ended or been
  // cancelled.
  for (const Touch& t : services().input.touches())
    if (t.fingerId == finger_) return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled;
  return false;
}

void VirtualJoystick::place(UiRect* rect, Vec2 anchor, Vec2 position) {
  if (!rect) return;
  // Both anchors and the pivot share one point, so the rectangle does not stretch with its parent
  // and position is a plain offset from that point. Anchor (1, 0) with (-10, 10) puts its own
  // right edge 10 units in from the parent's right.
  rect->anchorMin = anchor;
  rect->anchorMax = anchor;
  rect->pivot = anchor;
  rect->anchoredPosition = position;
}

void VirtualJoystick::JoystickAlignment() {
  switch (services().input.screenOrientation()) {
    case ScreenOrientation::Portrait:
    case ScreenOrientation::PortraitUpsideDown:
      place(joystickContainerTransform, x0Point5y0, x0y50);
      place(ballsLeftContainerTransform, vector2Zero, x10y10);
      place(shotsTakenContainerTransform, x1y0, xMinus10y10);
      return;
    case ScreenOrientation::LandscapeLeft:
    case ScreenOrientation::LandscapeRight:
      // The joystick and the shots taken share the chosen side, at offsets of 50 and 10, and the
      // balls left take the opposite corner.
      if (joystickAlignLeft) {
        place(joystickContainerTransform, vector2Zero, x50y50);
        place(ballsLeftContainerTransform, x1y0, xMinus10y10);
        place(shotsTakenContainerTransform, vector2Zero, x10y10);
      } else {
        place(joystickContainerTransform, x1y0, xMinus50y50);
        place(ballsLeftContainerTransform, vector2Zero, x10y10);
        place(shotsTakenContainerTransform, x1y0, xMinus10y10);
      }
      return;
    // Any other orientation keeps the last layout, so the controls do not jump.
    default:
      return;
  }
}

void VirtualJoystick::deflect(const PointerEvent& e) {
  joystickIsDragging = true;
  finger_ = e.fingerId;
  if (!joystickBackground || !joystickBackgroundTransform) return;
  const Vec2 screen = services().input.screenSize();
  Vec2 p;
  // On this or the size check below, the previous direction stays in force although the finger is
  // already recorded as holding the stick.
  if (!joystickBackground->screenPointToLocalPoint(e.position, screen, p)) return;
  // The background's size in the same reference units as the local point.
  const ScreenRect area = joystickBackground->screenRect(screen);
  const float scale = joystickBackground->canvasScale(screen);
  const Vec2 size = scale > 0 ? Vec2(area.width, area.height) / scale : Vec2(0);
  if (size.x <= 0 || size.y <= 0) return;
  p /= size;
  const Vec2 pivot = joystickBackgroundTransform->pivot;
  // The local point is measured from the pivot, so after the division it runs from -1 to 0 with
  // the pivot at 1 and from 0 to 1 with it at 0. Either way the result runs from -1 to 1 across
  // the background. With a width of 200 and the pivot at 1, a local x of -50 gives -0.25 and then
  // 0.5.
  const float x = pivot.x == 1.0f ? 2 * p.x + 1 : 2 * p.x - 1;
  const float z = pivot.y == 1.0f ? 2 * p.y + 1 : 2 * p.y - 1;
  inputDirection_ = Vec3(x, 0, z);
  // A corner such as (1, 1) would otherwise push harder than a straight direction.
  if (magnitude(inputDirection_) > 1.0f) inputDirection_ = normalised(inputDirection_);
  if (joystickCursorTransform)
    joystickCursorTransform->anchoredPosition =
        Vec2(inputDirection_.x * size.x / 3, inputDirection_.z * size.y / 3);
}

void VirtualJoystick::onMove(const PointerEvent& e) { deflect(e); }

void VirtualJoystick::onPress(const PointerEvent& e) {
  deflect(e);
  joystickIsDragging = true;
  const InputState& input = services().input;
  if (input.touchCount() == 0) return;
  const Touch& first = input.touch(0);
  // Only the first touch, in the frame it begins and over the UI, counts as a tap, so a second
  // finger landing while the first holds cannot trigger a jump.
  if (first.phase != TouchPhase::Began || !input.isOverUi(first.fingerId)) return;
  const double now = services().clock.preciseTime();
  // Taps at 10.0 s and 10.2 s are 0.2 s apart and jump. The later time is then kept, so a third
  // tap at 10.4 s jumps again.
  if (now - tapTimer <= static_cast<double>(tapTimeDelta) && playerController) playerController->Jump();
  tapTimer = now;
}

void VirtualJoystick::onRelease(const PointerEvent&) { releaseStick(); }

void VirtualJoystick::releaseStick() {
  inputDirection_ = Vec3(0);
  if (joystickCursorTransform) joystickCursorTransform->anchoredPosition = vector2Zero;
  joystickIsDragging = false;
  finger_ = -1;
}

void VirtualJoystick::visitFields(FieldVisitor& fields) const {
  fields.field("InputDirection", InputDirection());
  fields.field("joystickIsDragging", joystickIsDragging);
  fields.field("joystickAlignLeft", joystickAlignLeft);
  fields.field("tapTimeDelta", tapTimeDelta);
  fields.field("tapTimer", tapTimer);
  fields.field("x0Point5y0", x0Point5y0);
  fields.field("x0y50", x0y50);
  fields.field("x50y50", x50y50);
  fields.field("xMinus50y50", xMinus50y50);
  fields.field("x10y10", x10y10);
  fields.field("xMinus10y10", xMinus10y10);
  fields.field("x1y0", x1y0);
  fields.field("vector2Zero", vector2Zero);
  fields.require("playerController", playerController);
  fields.require("joystickContainerTransform", joystickContainerTransform);
  fields.require("joystickBackground", joystickBackground);
  fields.require("joystickCursor", joystickCursor);
  fields.require("ballsLeftContainerTransform", ballsLeftContainerTransform);
  fields.require("shotsTakenContainerTransform", shotsTakenContainerTransform);
}

}  // namespace cueless
