/*
 * Implements the rotation, vector and angle helpers on top of glm, taking and returning degrees
 * while glm works in radians. euler() and eulerAngles() are a pair that must keep the same axis
 * order, and degenerate input to the normalising helpers yields a fixed zero or identity.
 */
#include "core/Math.h"

#include <algorithm>
#include <cmath>

namespace cueless {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

float wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // Adding 360 to a tiny negative remainder can round to exactly 360, which would fall outside [0,
  // 360).
  return d >= 360.0f ? 0.0f : d;
}
}  // namespace

// The axis must have a length above zero, as it is normalised without a check.
Quat angleAxis(float degrees, Vec3 axis) { return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis)); }

Quat euler(Vec3 d) {
  const Quat qx = angleAxis(d.x, {1, 0, 0});
  const Quat qy = angleAxis(d.y, {0, 1, 0});
  const Quat qz = angleAxis(d.z, {0, 0, 1});
  return qy * qx * qz;
}

Vec3 eulerAngles(Quat q) {
  // Inverse of R = Ry * Rx * Rz: read the rotation matrix's entries.
  const glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
  // Rounding can push the entry slightly past 1, where asin would return NaN.
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  const float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With x near 90 or -90 degrees, y and z turn about the same line, so z is set to 0 and y
    // carries the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {wrap360(x * kRadToDeg), wrap360(y * kRadToDeg), wrap360(z * kRadToDeg)};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = normalised(forward);
  if (f == Vec3(0)) return identityQuat();
  Vec3 right = glm::cross(up, f);
  // When forward runs along up the cross product vanishes, so +z stands in for up; if forward lies
  // along z too, +x serves as right.
  if (sqrMagnitude(right) < 1e-12f) right = glm::cross(Vec3(0, 0, 1), f);
  if (sqrMagnitude(right) < 1e-12f) right = Vec3(1, 0, 0);
  right = glm::normalize(right);
  const Vec3 u = glm::cross(f, right);
  return normalisedQuat(glm::quat_cast(glm::mat3(right, u, f)));
}

Quat slerp(Quat a, Quat b, float t) { return glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f)); }
Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

Quat normalisedQuat(Quat q) {
  const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (len < 1e-12f) return identityQuat();
  return quatXYZW(q.x / len, q.y / len, q.z / len, q.w / len);
}

float magnitude(Vec3 v) { return std::sqrt(sqrMagnitude(v)); }
float sqrMagnitude(Vec3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

Vec3 normalised(Vec3 v) {
  const float len = magnitude(v);
  return len > kNormaliseThreshold ? v / len : Vec3(0);
}

Vec2 normalised(Vec2 v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  return len > kNormaliseThreshold ? v / len : Vec2(0);
}

bool sameVec(Vec3 a, Vec3 b) { return sqrMagnitude(a - b) < kVecEqualThreshold; }
bool sameVec(Vec2 a, Vec2 b) {
  const Vec2 d = a - b;
  return d.x * d.x + d.y * d.y < kVecEqualThreshold;
}

float clampf(float v, float lo, float hi) { return std::clamp(v, lo, hi); }

float moveTowards(float current, float target, float maxDelta) {
  // Landing on the target within one step prevents overshoot: from 0.9 towards 1 by 0.3 gives 1,
  // not 1.2.
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float deltaAngle(float from, float to) {
  // From 350 to 10 the remainder is -340, which becomes 20, the short way round.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

}  // namespace cueless
