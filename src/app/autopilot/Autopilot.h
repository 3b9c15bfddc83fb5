#pragma once
// Plays a level through the player's own inputs: each frame it looks at the
// table as a player does (the balls by tag, the pockets, the camera, the HUD's
// ball that is on), picks a pot and sets the axes and the jump key. Stuck with
// no pot for a while, it backs off, jumps and leaves that pot alone for a time.
// docs/AUTOPILOT.md describes the play.
#include <optional>
#include <vector>

#include "app/autopilot/ShotChooser.h"
#include "core/Input.h"

namespace cueless {

class Scene;
class SceneObject;

class Autopilot {
 public:
  // Sets this frame's axes and jump key; leaves them at rest when the scene
  // has no level to play.
  void drive(const Scene& scene, InputState& input, float dt);
  // The balls that may be played, as the HUD names them (8 Ball: the yellows,
  // then the black; 9 Ball: the ball that is on).
  static std::vector<SceneObject*> legalBalls(const Scene& scene);
  // Every object ball still on the table.
  static std::vector<SceneObject*> objectBalls(const Scene& scene);

 private:
  struct Ban {
    const SceneObject* ball = nullptr;
    int pocket = -1;
    float until = 0;
  };

  Vec2 steer(const Shot& shot, Vec2 player, Vec2 velocity, Vec2 target,
             const std::vector<Vec2>& others) const;
  // `middle`: the middle of the table, where a back-off heads.
  void checkProgress(std::size_t ballsLeft, Vec2 player, Vec2 velocity, Vec2 middle, InputState& input);
  std::vector<ShotBan> activeBans(const std::vector<SceneObject*>& targets) const;
  static void setPush(const Scene& scene, InputState& input, Vec2 world);

  float time_ = 0;
  float lastProgress_ = 0;
  std::size_t ballsLeft_ = 0;
  float backOffUntil_ = 0;
  Vec2 backOffDirection_{0};
  const SceneObject* keptBall_ = nullptr;
  int keptPocket_ = -1;
  std::vector<Ban> bans_;
};

}  // namespace cueless
