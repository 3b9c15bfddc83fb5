#pragma once
// Which pairs of bodies touch, from one fixed step to the next. Bullet's
// contact manifolds are read after every internal substep; begin, enter and
// exit events come out once per fixed step.
#include <cstdint>
#include <map>
#include <vector>

#include "core/Physics.h"

class btDispatcher;
class btPersistentManifold;

namespace cueless {

class BulletBody;

class ContactTracker {
 public:
  void beginStep();
  void scan(btDispatcher& dispatcher);  // after each substep
  void finishStep(std::vector<PhysicsEvent>& events);
  // The body left the world: its pairs end without events.
  void forget(const BulletBody& body);

 private:
  struct Pair {
    BulletBody* a = nullptr;  // the lower id; for zones the trigger
    BulletBody* b = nullptr;
    bool zone = false;
    bool touching = false;
    bool wasTouching = false;  // at the start of the step
    bool began = false;        // started touching during the step
    bool ended = false;        // stopped touching during the step
    bool seen = false;         // has contact points in this substep
    float nearest = 0;         // smallest contact distance in this substep, world units
  };
  static Pair makePair(BulletBody* x, BulletBody* y);
  void read(btPersistentManifold& manifold);
  void note(BulletBody* x, BulletBody* y, float distance);
  static void emit(const Pair& pair, std::vector<PhysicsEvent>& events);

  std::map<std::uint64_t, Pair> pairs_;  // by body ids, so events come in a fixed order
};

}  // namespace cueless
