/*
 * Works out a swing angle from the game clock each frame and writes it to the sky taken at the
 * first frame. The angle depends on the time alone, so no step adds to an earlier one.
 */
#include "settings/SkyboxRotate.h"

#include <algorithm>
#include <cmath>

#include "core/FieldVisitor.h"
#include "core/Render.h"
#include "core/Scene.h"
#include "core/Services.h"

namespace cueless {

namespace {

constexpr float kHalfPeriod = 200.0f;  // seconds from one end of the swing to the other
constexpr float kTurnDivisor = 5.0f;

// Rises from 0 to `length` and falls back, over twice `length`.
float pingPong(float x, float length) {
  // Folds x into one period first: with length 1, x = 1.5 stays 1.5 and returns 0.5.
  const float r = std::clamp(x - std::floor(x / (length * 2)) * length * 2, 0.0f, length * 2);
  return length - std::abs(r - length);
}

float smoothStep(float from, float to, float s) {
  s = std::clamp(s, 0.0f, 1.0f);
  const float e = s * s * (3 - 2 * s);
  return from * (1 - e) + to * e;
}

}  // namespace

void SkyboxRotate::onFirstFrame() { skyboxMat = scene().sky(); }

void SkyboxRotate::onFrame() {
  const float angle = angleAt(services().clock.time());
  if (skyboxMat) skyboxMat->setFloat(skyboxRot, angle);
}

float SkyboxRotate::angleAt(float t) {
  rotateSpeed = pingPong(t / kHalfPeriod, 1);
  rotateJourney = smoothStep(1, -1, rotateSpeed);
  // At 200 s the phase is 1 and the factor -1, giving -40 degrees; at 400 s they are 0 and 1,
  // giving 80.
  return rotateJourney / kTurnDivisor * t;
}

void SkyboxRotate::visitFields(FieldVisitor& fields) const {
  fields.field("rotateSpeed", rotateSpeed);
  fields.field("rotateJourney", rotateJourney);
  fields.field("skyboxMat", skyboxMat ? skyboxMat->name() : std::string());
  fields.field("skyboxRot", skyboxRot);
  fields.require("skyboxMat", scene().sky());
}

}  // namespace cueless
