#pragma once
// A ball that hunts the player's ball once the rack is broken: pushed towards
// it while it is within `minDist`, harder the closer it is, and towards the
// black while the player's ball is out of range. The push is scaled by a pace
// factor drawn again every five seconds, so the chasers vary their speed.
// Level data supplies: this component on each chasing ball, with its body.
#include "core/Component.h"
#include "core/Math.h"

namespace cueless {

class Body;
class PlayerController;

class BallFollowPlayer : public ComponentOf<BallFollowPlayer> {
 public:
  std::string_view typeName() const override { return "BallFollowPlayer"; }
  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;
  void onPhysicsStep() override;
  void visitFields(FieldVisitor& fields) const override;

  // Draws the pace factor from 0.25 to 2.5 (both ends included).
  void SpeedRandomiser();

  PlayerController* playerController = nullptr;
  Body* rb = nullptr;
  SceneObject* player = nullptr;
  SceneObject* blackBall = nullptr;  // none in a level without a black
  Vec3 dir{0};                       // unit direction to the player's ball, as of the last frame
  Vec3 dirBlack{0};                  // unit direction to the black, as of the last frame it existed
  float minDist = 10.0f;             // world units
  float speedRandomiser = 0;         // no push until the first draw

 private:
  // The black is gone once potted.
  bool hasBlack() const;
};

}  // namespace cueless
