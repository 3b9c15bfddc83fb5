#include "engine/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <limits>

#include "engine/physics/BulletBody.h"

namespace cueless {

namespace {
// A new contact counts from this gap (world units), or from a point the
// solver pushed on in the substep: a fast ball is stopped short of the gap
// by a predictive contact. Once touching, a pair stays in touch while Bullet
// keeps any contact point for it, or, when it keeps none, while the bodies
// are no further apart than the release gap.
constexpr float kTouchDistance = 0.001f;
constexpr float kReleaseGap = 0.005f;

// Whether any part of the two bodies lies within the release gap.
class GapProbe : public btCollisionWorld::ContactResultCallback {
 public:
  GapProbe() { m_closestDistanceThreshold = kReleaseGap; }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (point.getDistance() <= kReleaseGap) near = true;
    return 0;
  }
  bool near = false;
};

std::uint64_t pairKey(const BulletBody& x, const BulletBody& y) {
  const std::uint64_t lo = std::min(x.id(), y.id());
  const std::uint64_t hi = std::max(x.id(), y.id());
  return lo << 32 | hi;
}
}  // namespace

ContactTracker::Pair ContactTracker::makePair(BulletBody* x, BulletBody* y) {
  if (y->id() < x->id()) std::swap(x, y);
  Pair pair;
  pair.zone = x->isTrigger() || y->isTrigger();
  if (pair.zone && !x->isTrigger()) std::swap(x, y);
  pair.a = x;
  pair.b = y;
  return pair;
}

void ContactTracker::beginStep() {
  for (Pair& pair : pairs_) {
    pair.wasTouching = pair.touching;
    pair.began = pair.ended = false;
  }
}

void ContactTracker::note(BulletBody* x, BulletBody* y, float distance, bool pushed) {
  const std::uint64_t key = pairKey(*x, *y);
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                             [](const Pair& p, std::uint64_t k) { return p.key < k; });
  if (it == pairs_.end() || it->key != key) {
    it = pairs_.insert(it, makePair(x, y));
    it->key = key;
  }
  Pair& pair = *it;
  pair.seen = true;
  pair.nearest = std::min(pair.nearest, distance);
  pair.pushed = pair.pushed || pushed;
}

// A body beyond a zone's box is in the zone, as if it touched it.
void ContactTracker::noteBeyond(const std::vector<BulletBody*>& bodies) {
  for (BulletBody* zone : bodies) {
    if (!zone->holdsBeyond() || !zone->inWorld()) continue;
    for (BulletBody* body : bodies) {
      if (body == zone || !body->inWorld() || !body->simulated() || body->isTrigger()) continue;
      if (!zone->holdsBeyond()->contains(body->position()))
        note(zone, body, -std::numeric_limits<float>::infinity(), false);
    }
  }
}

void ContactTracker::scan(btCollisionWorld& world, const std::vector<BulletBody*>& bodies) {
  for (Pair& pair : pairs_) {
    pair.seen = pair.pushed = false;
    pair.nearest = std::numeric_limits<float>::infinity();
  }
  btDispatcher& dispatcher = *world.getDispatcher();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) read(*dispatcher.getManifoldByIndexInternal(i));
  noteBeyond(bodies);
  for (Pair& pair : pairs_) {
    // Bullet does not look at a pair of sleeping bodies again: it keeps its state.
    if (!pair.a->rigidBody().isActive() && !pair.b->rigidBody().isActive()) continue;
    const bool now = touchingNow(pair, world);
    if (now && !pair.touching) pair.began = true;
    if (!now && pair.touching) pair.ended = true;
    pair.touching = now;
  }
}

bool ContactTracker::touchingNow(const Pair& pair, btCollisionWorld& world) {
  if (!pair.touching) return pair.seen && (pair.nearest <= kTouchDistance || pair.pushed);
  if (pair.seen || pair.zone) return pair.seen;
  return withinReleaseGap(pair, world);
}

bool ContactTracker::withinReleaseGap(const Pair& pair, btCollisionWorld& world) {
  GapProbe probe;
  world.contactPairTest(&pair.a->rigidBody(), &pair.b->rigidBody(), probe);
  return probe.near;
}

void ContactTracker::read(btPersistentManifold& manifold) {
  if (manifold.getNumContacts() == 0) return;
  auto* x = static_cast<BulletBody*>(manifold.getBody0()->getUserPointer());
  auto* y = static_cast<BulletBody*>(manifold.getBody1()->getUserPointer());
  if (!x || !y || x == y) return;
  float nearest = std::numeric_limits<float>::infinity();
  bool pushed = false;
  for (int k = 0; k < manifold.getNumContacts(); ++k) {
    const btManifoldPoint& point = manifold.getContactPoint(k);
    nearest = std::min(nearest, point.getDistance());
    // The solver left a point beyond the threshold alone: its impulse is an old one.
    pushed = pushed || (point.getDistance() <= manifold.getContactProcessingThreshold() &&
                        point.getAppliedImpulse() > 0);
  }
  note(x, y, nearest, pushed);
  // Kept points of a visitor that went deep into a zone still read as
  // touching after it has left; a zone's points carry no response, so they
  // are built afresh every substep.
  if (x->isTrigger() || y->isTrigger()) manifold.clearManifold();
}

void ContactTracker::emit(const Pair& pair, std::vector<PhysicsEvent>& events) {
  using Kind = PhysicsEvent::Kind;
  SceneObject* a = &pair.a->owner();
  SceneObject* b = &pair.b->owner();
  if (!pair.zone) {
    if (pair.began)
      events.push_back({Kind::ContactBegin, a, b, pair.a->stepStartVelocity() - pair.b->stepStartVelocity()});
    return;
  }
  // A fast visitor may pass a zone inside one step, or leave and come back.
  if (!pair.wasTouching) {
    if (pair.began) events.push_back({Kind::ZoneEnter, a, b, Vec3(0)});
    if (pair.began && !pair.touching) events.push_back({Kind::ZoneExit, a, b, Vec3(0)});
    return;
  }
  if (pair.ended) events.push_back({Kind::ZoneExit, a, b, Vec3(0)});
  if (pair.ended && pair.touching) events.push_back({Kind::ZoneEnter, a, b, Vec3(0)});
}

void ContactTracker::finishStep(std::vector<PhysicsEvent>& events) {
  for (const Pair& pair : pairs_) emit(pair, events);
  std::erase_if(pairs_, [](const Pair& pair) { return !pair.touching; });
}

void ContactTracker::forget(const BulletBody& body) {
  std::erase_if(pairs_, [&](const Pair& pair) { return pair.a == &body || pair.b == &body; });
}

}  // namespace cueless
