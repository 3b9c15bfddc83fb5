/*
 * Copies vectors, quaternions and poses between the two libraries, and checks Bullet values for
 * NaN or infinity.
 */
#pragma once
// Conversions between the game's value types and Bullet's.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "core/Math.h"

namespace cueless {

inline btVector3 toBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion toBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// btTransform takes the rotation first, the reverse of this function's order.
inline btTransform toBt(Vec3 position, Quat rotation) { return btTransform(toBt(rotation), toBt(position)); }
inline Vec3 fromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline Quat fromBt(const btQuaternion& q) { return quatXYZW(q.x(), q.y(), q.z(), q.w()); }

inline bool isFinite(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
// Checks the three basis rows too, since a broken rotation can sit beside a finite origin.
inline bool isFinite(const btTransform& t) {
  const btMatrix3x3& m = t.getBasis();
  return isFinite(t.getOrigin()) && isFinite(m[0]) && isFinite(m[1]) && isFinite(m[2]);
}

}  // namespace cueless
