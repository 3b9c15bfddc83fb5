#pragma once
// The game's answer to a player who looks away from it: a level in play opens its pause menu, as
// the pause button does, and the sound is off while the game is out of sight. Coming back leaves
// the level paused, for the player to resume.
#include "engine/input/WindowSight.h"

namespace cueless {

class GameHost;

class PlayerAway {
 public:
  explicit PlayerAway(GameHost& host) : host_(host) {}

  void see(const WindowSight& sight);
  bool hidden() const { return hidden_; }

 private:
  void pauseLevelInPlay();
  void setHidden(bool hidden);

  GameHost& host_;
  bool hidden_ = false;
  float volumeBeforeHiding_ = 1;  // the listener gain the game had set
};

}  // namespace cueless
