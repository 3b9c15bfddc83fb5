#include "engine/physics/SeamlessTops.h"

#include <cmath>

namespace cueless {

namespace {
constexpr btScalar kUpright = 0.9999f;  // cosine: a box's axis this close to up is upright
constexpr btScalar kSamePlane = 1e-4f;  // world units between tops that count as one plane
constexpr btScalar kOnTop = 0.01f;      // a contact this close to the plane is on the top
// A ball that has sunk no further than this below the plane, over a hole,
// meets the hole's far rim as the plane: a fast ball skims a pocket's mouth.
constexpr btScalar kRimDepth = 0.06f;
constexpr btScalar kRunning = 2.0f;  // units/s at a hole's rim that make it a wall
constexpr int kShadowPoints = 8;     // round the rim of a ball's shadow on the plane
// Normals (towards the ball) with less up than this are on its side; a nose
// presses it down with at least this much.
constexpr btScalar kSideContact = 0.7f;
constexpr btScalar kPressesDown = 0.05f;
const btVector3 kUp(0, 1, 0);

struct Top {
  btScalar height = 0;
  bool upright = false;
};

// The top face of an upright box placed by `pose`.
Top topOf(const btBoxShape& box, const btTransform& pose) {
  const btVector3 axis = pose.getBasis().getColumn(1);
  if (axis.dot(kUp) < kUpright) return {};
  return {pose.getOrigin().y() + box.getHalfExtentsWithMargin().y(), true};
}

// Whether the point lies over a box of the compound whose top is at `height`.
bool overCoplanarTop(const btCompoundShape& compound, const btTransform& body, const btVector3& point,
                     btScalar height) {
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    const btCollisionShape* child = compound.getChildShape(i);
    if (child->getShapeType() != BOX_SHAPE_PROXYTYPE) continue;
    const auto& box = *static_cast<const btBoxShape*>(child);
    const btTransform pose = body * compound.getChildTransform(i);
    const Top top = topOf(box, pose);
    if (!top.upright || std::abs(top.height - height) > kSamePlane) continue;
    const btVector3 local = pose.invXform(point);
    const btVector3 half = box.getHalfExtentsWithMargin();
    if (std::abs(local.x()) <= half.x() && std::abs(local.z()) <= half.z()) return true;
  }
  return false;
}

// Whether the whole of the ball's shadow (a disc of its radius under its
// centre) lies over coplanar tops.
bool shadowOverTops(const btCompoundShape& compound, const btTransform& body, const btVector3& centre,
                    btScalar radius, btScalar height) {
  for (int k = 0; k < kShadowPoints; ++k) {
    const btScalar a = k * SIMD_2_PI / kShadowPoints;
    const btVector3 rim = centre + btVector3(radius * std::cos(a), 0, radius * std::sin(a));
    if (!overCoplanarTop(compound, body, rim, height)) return false;
  }
  return true;
}

// Moves the contact onto the plane at `height` under the ball's centre.
void flatten(btManifoldPoint& cp, const btCollisionObjectWrapper& ball, const btCollisionObjectWrapper& box,
             bool boxIsB, btScalar height) {
  const btVector3 centre = ball.getWorldTransform().getOrigin();
  const btScalar radius = static_cast<const btSphereShape*>(ball.getCollisionShape())->getRadius();
  const btVector3 onBall = centre - kUp * radius;
  const btVector3 onBox(centre.x(), height, centre.z());
  const btTransform& ballBody = ball.getCollisionObject()->getWorldTransform();
  const btTransform& boxBody = box.getCollisionObject()->getWorldTransform();
  cp.m_normalWorldOnB = boxIsB ? kUp : -kUp;
  cp.m_distance1 = onBall.y() - height;
  cp.m_positionWorldOnA = boxIsB ? onBall : onBox;
  cp.m_positionWorldOnB = boxIsB ? onBox : onBall;
  cp.m_localPointA = (boxIsB ? ballBody : boxBody).invXform(cp.m_positionWorldOnA);
  cp.m_localPointB = (boxIsB ? boxBody : ballBody).invXform(cp.m_positionWorldOnB);
  btPlaneSpace1(cp.m_normalWorldOnB, cp.m_lateralFrictionDir1, cp.m_lateralFrictionDir2);
}

// Turns a contact on a top's edge into one with the hole's wall: straight
// across (`across` runs from the edge to under the ball's centre), back over the hole.
void asHoleWall(btManifoldPoint& cp, const btVector3& across, bool boxIsB) {
  const btVector3 normal = across.normalized();
  cp.m_normalWorldOnB = boxIsB ? normal : -normal;
  btPlaneSpace1(cp.m_normalWorldOnB, cp.m_lateralFrictionDir1, cp.m_lateralFrictionDir2);
}

btVector3 velocityOf(const btCollisionObjectWrapper& ball) {
  const btRigidBody* body = btRigidBody::upcast(ball.getCollisionObject());
  return body ? body->getLinearVelocity() : btVector3(0, 0, 0);
}

void seamless(btManifoldPoint& cp, const btCollisionObjectWrapper& ball, const btCollisionObjectWrapper& box,
              bool boxIsB) {
  const btCollisionShape* root = box.getCollisionObject()->getCollisionShape();
  if (root->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return;
  const Top top = topOf(*static_cast<const btBoxShape*>(box.getCollisionShape()), box.getWorldTransform());
  if (!top.upright) return;
  const btVector3& onBox = boxIsB ? cp.m_positionWorldOnB : cp.m_positionWorldOnA;
  const btVector3 centre = ball.getWorldTransform().getOrigin();
  // Bullet rounds a box's edges by its margin: a contact there may lie that much below the top.
  const btScalar below = top.height - onBox.y();
  if (below > kOnTop + box.getCollisionShape()->getMargin() || below < -kOnTop || centre.y() <= top.height)
    return;
  const auto& compound = *static_cast<const btCompoundShape*>(root);
  const btTransform& body = box.getCollisionObject()->getWorldTransform();
  const btScalar radius = static_cast<const btSphereShape*>(ball.getCollisionShape())->getRadius();
  const bool over = overCoplanarTop(compound, body, centre, top.height);
  const btVector3 velocity = velocityOf(ball);
  // By a hole the ball lands dead: a cushion's nose presses a fast ball down
  // as it crosses a pocket's mouth, and the rim would bounce it up again.
  if (!over || (velocity.y() < 0 && !shadowOverTops(compound, body, centre, radius, top.height)))
    cp.m_combinedRestitution = 0;
  const bool skimming = centre.y() - radius > top.height - kRimDepth;
  if (over || skimming) {
    flatten(cp, ball, box, boxIsB, top.height);
    return;
  }
  // Only a ball running at the edge meets it as a wall; one settling onto
  // the rim (too big for the hole) rests on the edge.
  const btVector3 across(centre.x() - onBox.x(), 0, centre.z() - onBox.z());
  if (across.length2() > SIMD_EPSILON && -velocity.dot(across.normalized()) > kRunning)
    asHoleWall(cp, across, boxIsB);
}

// A contact on the side of the ball that does not press it down (a jaw's
// end, a pocket's lining, a hole's wall) carries no friction: a rolling
// ball's spin would drive it up the face. A cushion's nose presses the ball
// down and keeps its grip.
void sideFriction(btManifoldPoint& cp, bool ballIsA) {
  const btScalar up = (ballIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB).y();
  if (up > -kPressesDown && up < kSideContact) cp.m_combinedFriction = 0;
}

bool contactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                  const btCollisionObjectWrapper* b, int, int) {
  const int kindA = a->getCollisionShape()->getShapeType(), kindB = b->getCollisionShape()->getShapeType();
  if (kindA == SPHERE_SHAPE_PROXYTYPE && kindB == BOX_SHAPE_PROXYTYPE) seamless(cp, *a, *b, true);
  if (kindB == SPHERE_SHAPE_PROXYTYPE && kindA == BOX_SHAPE_PROXYTYPE) seamless(cp, *b, *a, false);
  if (kindA == SPHERE_SHAPE_PROXYTYPE) sideFriction(cp, true);
  if (kindB == SPHERE_SHAPE_PROXYTYPE) sideFriction(cp, false);
  return false;
}
}  // namespace

void installSeamlessTops() { gContactAddedCallback = contactAdded; }

void markSeamless(btCollisionObject& object) {
  if (object.getCollisionShape()->getShapeType() != COMPOUND_SHAPE_PROXYTYPE || !object.isStaticObject())
    return;
  object.setCollisionFlags(object.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
}

}  // namespace cueless
