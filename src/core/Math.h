#pragma once
// Value types of the game world. The frame is left-handed: y up, and looking
// along +z, +x is on the right of the screen. Angles are degrees.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cueless {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;  // members x, y, z, w; construct with quatXYZW()

constexpr float kNormaliseThreshold = 1e-5f;
constexpr float kVecEqualThreshold = 1e-10f;

inline Quat quatXYZW(float x, float y, float z, float w) { return Quat(w, x, y, z); }
inline Quat identityQuat() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// Euler angles in degrees, applied z, then x, then y (q = qy * qx * qz).
Quat euler(Vec3 degrees);
inline Quat euler(float x, float y, float z) { return euler(Vec3(x, y, z)); }
// The Euler angles (degrees, each in [0, 360)) that euler() turns back into q.
Vec3 eulerAngles(Quat q);
Quat angleAxis(float degrees, Vec3 axis);

// Rotation whose +z looks along forward, with +y as close to up as it can be.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
Quat slerp(Quat a, Quat b, float t);  // t clamped to 0..1
Vec3 lerp(Vec3 a, Vec3 b, float t);   // t clamped to 0..1
Quat normalisedQuat(Quat q);          // identity for a zero quaternion

float magnitude(Vec3 v);
float sqrMagnitude(Vec3 v);
// Unit vector, or zero when the length is not above 1e-5.
Vec3 normalised(Vec3 v);
Vec2 normalised(Vec2 v);
// Vectors count as equal while their squared difference is below 1e-10.
bool sameVec(Vec3 a, Vec3 b);
bool sameVec(Vec2 a, Vec2 b);
float clampf(float v, float lo, float hi);
float moveTowards(float current, float target, float maxDelta);
float deltaAngle(float fromDegrees, float toDegrees);  // shortest signed difference

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
  static constexpr Rgba bytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  bool operator==(const Rgba&) const = default;
};

}  // namespace cueless
