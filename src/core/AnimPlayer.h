#pragma once
// An animation player: named states made of timed property tracks and events
// that call component methods. Runs on scaled game time.
#include <functional>
#include <string>
#include <vector>

#include "core/Component.h"

namespace cueless {

struct AnimKey {
  float time = 0;  // seconds from the state's start
  float value = 0;
};

struct AnimTrack {
  std::string target;  // a child's name below the player's object; "" for the object itself
  std::vector<AnimKey> keys;
  bool stepped = false;  // hold each key's value until the next (no blending)
  std::function<void(SceneObject& target, float value)> apply;
};

struct AnimEvent {
  float time = 0;
  std::function<void(SceneObject& owner)> call;  // owner: the player's object
};

struct AnimState {
  std::string name;
  float length = 1;  // seconds
  bool loop = false;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;
};

class AnimPlayer : public ComponentOf<AnimPlayer> {
 public:
  std::string_view typeName() const override { return "AnimPlayer"; }
  void addState(AnimState state);
  // Starts the named state from its beginning; false when there is none.
  bool play(const std::string& state);
  void stop();
  bool isPlaying() const { return playing_; }
  const std::string& currentState() const { return current_; }
  float stateTime() const { return time_; }
  bool hasState(const std::string& state) const;
  float speed = 1;

  void onFrame() override;

 private:
  const AnimState* find(const std::string& name) const;
  void apply(const AnimState& state, float time);
  // Fires the events of the current state in (from, to]; false when one of
  // them started or stopped a play, which ends this pass.
  bool fireEvents(float from, float to);
  // Advances the current state by dt seconds (dt > 0).
  void advance(float dt);
  std::vector<AnimState> states_;
  std::string current_;
  std::size_t currentIndex_ = 0;  // an index, so an event may add states
  unsigned long generation_ = 0;  // counts plays and stops
  float time_ = 0;
  bool playing_ = false;
};

}  // namespace cueless
