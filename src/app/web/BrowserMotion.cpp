/*
 * Feeds the browser's motion and screen orientation into the game's input. Motion arrives by
 * callback and is stored until apply copies it, while the orientation is asked for on each apply.
 * Apply must run after the ordinary input sampling, whose values it replaces.
 */
#include "app/web/BrowserMotion.h"

#include <emscripten/html5.h>

#include <cmath>

namespace cueless {

namespace {

constexpr double kStandardGravity = 9.80665;

// The browser reports m/s² with gravity pointing up out of a device at rest, as SDL's sensors
// do on a phone: the sign turns.
EM_BOOL onMotion(int, const EmscriptenDeviceMotionEvent* e, void* motion) {
  // A sample without gravity, or with a non-finite axis below, is dropped whole, and the last
  // stored reading stays.
  if (!(e->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY))
    return EM_FALSE;
  const Vec3 g{e->accelerationIncludingGravityX, e->accelerationIncludingGravityY,
               e->accelerationIncludingGravityZ};
  if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) return EM_FALSE;
  // Scales to g and flips the sign: (0, 0, 9.80665) becomes about (0, 0, -1).
  static_cast<BrowserMotion*>(motion)->setGravity(g * static_cast<float>(-1.0 / kStandardGravity));
  return EM_FALSE;
}

// Empty when the query fails or names no known orientation; apply then leaves the input's value
// alone.
std::optional<DeviceOrientation> screenOrientation() {
  EmscriptenOrientationChangeEvent status;
  if (emscripten_get_orientation_status(&status) != EMSCRIPTEN_RESULT_SUCCESS) return std::nullopt;
  switch (status.orientationIndex) {
    case EMSCRIPTEN_ORIENTATION_PORTRAIT_PRIMARY:
      return DeviceOrientation::Portrait;
    case EMSCRIPTEN_ORIENTATION_PORTRAIT_SECONDARY:
      return DeviceOrientation::PortraitUpsideDown;
    case EMSCRIPTEN_ORIENTATION_LANDSCAPE_PRIMARY:
      return DeviceOrientation::LandscapeLeft;
    case EMSCRIPTEN_ORIENTATION_LANDSCAPE_SECONDARY:
      return DeviceOrientation::LandscapeRight;
    default:
      return std::nullopt;
  }
}

}  // namespace

BrowserMotion::BrowserMotion() { emscripten_set_devicemotion_callback(this, EM_FALSE, onMotion); }

// The callback holds a pointer to this object, so it must be removed before the object goes.
BrowserMotion::~BrowserMotion() { emscripten_set_devicemotion_callback(nullptr, EM_FALSE, nullptr); }

// Blocking withholds only the tilt; the orientation is still updated.
void BrowserMotion::apply(InputState& input, bool blocked) const {
  if (gravity_ && !blocked) input.setAcceleration(*gravity_);
  if (const std::optional<DeviceOrientation> screen = screenOrientation())
    input.setDeviceOrientation(*screen);
}

}  // namespace cueless
