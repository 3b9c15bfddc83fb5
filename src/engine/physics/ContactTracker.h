#pragma once
// Which pairs of bodies touch, from one fixed step to the next. Bullet's
// contact manifolds are read after every internal substep; begin, enter and
// exit events come out once per fixed step. Two bodies part only across a
// real gap: Bullet drops every point of a ball resting on a compound (a bed
// of boxes) whenever the ball drifts a hair above it, and the next touch
// would read as a new contact at the full rolling speed.
#include <cstdint>
#include <limits>
#include <vector>

#include "core/Physics.h"

class btCollisionWorld;
class btPersistentManifold;

namespace cueless {

class BulletBody;

class ContactTracker {
 public:
  void beginStep();
  // After each substep; `bodies` are the world's, for the zones that hold what lies beyond them.
  void scan(btCollisionWorld& world, const std::vector<BulletBody*>& bodies);
  void finishStep(std::vector<PhysicsEvent>& events);
  // The body left the world: its pairs end without events.
  void forget(const BulletBody& body);

 private:
  struct Pair {
    std::uint64_t key = 0;    // both body ids, the lower first
    BulletBody* a = nullptr;  // the lower id; for zones the trigger
    BulletBody* b = nullptr;
    bool zone = false;
    bool touching = false;
    bool wasTouching = false;  // at the start of the step
    bool began = false;        // started touching during the step
    bool ended = false;        // stopped touching during the step
    bool seen = false;         // has contact points in this substep
    bool pushed = false;       // the solver pushed on one of its points in this substep
    float nearest = std::numeric_limits<float>::infinity();  // smallest contact distance in this substep
  };
  static Pair makePair(BulletBody* x, BulletBody* y);
  void read(btPersistentManifold& manifold);
  void note(BulletBody* x, BulletBody* y, float distance, bool pushed);
  void noteBeyond(const std::vector<BulletBody*>& bodies);
  static bool touchingNow(const Pair& pair, btCollisionWorld& world);
  static bool withinReleaseGap(const Pair& pair, btCollisionWorld& world);
  static void emit(const Pair& pair, std::vector<PhysicsEvent>& events);

  // Sorted by key, so events come in a fixed order; a flat vector keeps its
  // room from step to step, so a steady game allocates nothing here.
  std::vector<Pair> pairs_;
};

}  // namespace cueless
