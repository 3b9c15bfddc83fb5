#pragma once
// Plays a level through the player's own inputs: each frame it looks at the
// table as a player does (the balls by tag, the pockets, the camera, the HUD's
// ball that is on), picks a pot and sets the axes and the jump key. A ball on
// the only run-in is jumped. It never heads for a pocket faster than it can
// brake before the hole, so it does not follow a potted ball in. It flees the
// reds that hunt it and jumps one about to touch. Stuck with no pot for a
// while, it backs off, jumps and leaves that pot alone for a time.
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
  Autopilot();
  // Sets this frame's axes and jump key; leaves them at rest when the scene
  // has no level to play.
  void drive(const Scene& scene, InputState& input, float dt);
  // The balls that may be played, as the HUD names them (8 Ball: the yellows,
  // then the black; 9 Ball: the ball that is on), into `out`.
  static void legalBalls(const Scene& scene, std::vector<SceneObject*>& out);
  // Every object ball still on the table, into `out`.
  static void objectBalls(const Scene& scene, std::vector<SceneObject*>& out);

 private:
  struct Ban {
    const SceneObject* ball = nullptr;
    int pocket = -1;
    float until = 0;
  };

  // The player's ball as the autopilot sees it.
  struct Mover {
    Vec2 at{0}, velocity{0};
    float lift = 0;  // height over the balls on the bed
  };
  // A ball that hunts the player's ball, as it is seen to move.
  struct Chaser {
    Vec2 at{0}, velocity{0};
  };
  struct Push {
    Vec2 world{0};
    bool jump = false;
    bool committed = false;  // on a jump's run-up or in its flight: the jumped ball is no obstacle
    bool flying = false;     // in a jump's flight
  };

  // This frame's table into the view and the chasers; returns the middle of the table.
  Vec2 lookAtTable(const Scene& scene, const SceneObject& player);
  Push steer(const Shot& shot, const Mover& me, const TableView& view) const;
  // Away from the chasers that close in, with a jump when one is about to touch.
  void dodge(const Mover& me, const TableView& view, Vec2& wanted, Push& push) const;
  Vec2 potRun(const Shot& shot, const Mover& me, Vec2 target) const;
  // A jump shot: to the run-up's start behind the jumped ball, then down the
  // line at the jump's speed, the jump key at the take-off.
  Vec2 jumpRun(const Shot& shot, const Mover& me, Vec2 target, Push& push) const;
  // Towards `goal`, slowing as it arrives, round the target when it is in the way.
  static Vec2 toward(Vec2 player, Vec2 goal, Vec2 target, Vec2 aim);
  // `middle`: the middle of the table, where a back-off heads.
  void checkProgress(std::size_t ballsLeft, Vec2 player, Vec2 velocity, Vec2 middle, InputState& input);
  // The bans still running, as the chooser names the pots.
  void collectActiveBans();
  static void setPush(const Scene& scene, InputState& input, Vec2 world);

  float time_ = 0;
  float lastProgress_ = 0;
  std::size_t ballsLeft_ = 0;
  float backOffUntil_ = 0;
  Vec2 backOffDirection_{0};
  const SceneObject* keptBall_ = nullptr;
  int keptPocket_ = -1;
  std::vector<Ban> bans_;
  std::optional<JumpFlight> flight_;  // the player's jump, read from its ball each frame
  // This frame's table, kept between frames so that a frame allocates nothing.
  std::vector<SceneObject*> targets_, all_;
  TableView view_;
  std::vector<ShotBan> activeBans_;
  std::vector<Chaser> chasers_;  // the reds of a level where they chase; none elsewhere
};

}  // namespace cueless
