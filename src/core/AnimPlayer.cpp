/*
 * Plays one named state at a time, writing sampled track values to scene objects and calling timed
 * events. play() poses the state at time 0 and fires the events due there; onFrame() then moves
 * time on through advance(). play() and stop() both raise generation_, which tells a pass that one
 * of its own events has switched or ended the playback.
 */
#include "core/AnimPlayer.h"

#include <algorithm>
#include <limits>

#include "core/Scene.h"
#include "core/SceneObject.h"
#include "core/Services.h"

namespace cueless {

namespace {

// The track's value at a time; the first and last keys hold outside them.
float sample(const AnimTrack& track, float time) {
  const std::vector<AnimKey>& keys = track.keys;
  // Finds the first key later than time, so among keys sharing a time the last wins and b.time -
  // a.time below stays above zero. Keys (0, 10) and (1, 20) give 12.5 at 0.25. The keys must be
  // sorted and not empty.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimKey& key) { return t < key.time; });
  if (next == keys.begin()) return keys.front().value;
  if (next == keys.end()) return keys.back().value;
  const AnimKey& a = *(next - 1);
  const AnimKey& b = *next;
  if (track.stepped) return a.value;
  return a.value + (b.value - a.value) * (time - a.time) / (b.time - a.time);
}

}  // namespace

void AnimPlayer::addState(AnimState state) {
  for (AnimTrack& track : state.tracks)
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
  // fireEvents() stops at the first event past its range, so it needs this order; the stable sort
  // keeps events of equal time as they were added.
  std::stable_sort(state.events.begin(), state.events.end(),
                   [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
  for (AnimState& existing : states_) {
    if (existing.name != state.name) continue;
    // Replacing in place keeps every index, so currentIndex_ still points at the same name.
    existing = std::move(state);
    return;
  }
  states_.push_back(std::move(state));
}

const AnimState* AnimPlayer::find(const std::string& name) const {
  for (const AnimState& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

bool AnimPlayer::hasState(const std::string& state) const { return find(state) != nullptr; }

bool AnimPlayer::play(const std::string& state) {
  const AnimState* found = find(state);
  if (!found) return false;
  ++generation_;
  current_ = state;
  currentIndex_ = static_cast<std::size_t>(found - states_.data());
  time_ = 0;
  playing_ = true;
  apply(*found, 0);
  fireEvents(-std::numeric_limits<float>::infinity(), 0);
  return true;
}

void AnimPlayer::stop() {
  ++generation_;
  playing_ = false;
}

void AnimPlayer::onFrame() {
  if (!playing_) return;
  const float dt = services().clock.deltaTime() * speed;
  if (!(dt > 0)) return;  // a time scale of 0 holds the pose
  advance(dt);
}

void AnimPlayer::advance(float dt) {
  const float length = states_[currentIndex_].length;
  float from = time_;
  float to = time_ + dt;
  if (!states_[currentIndex_].loop || !(length > 0)) {
    time_ = std::min(to, length);
    apply(states_[currentIndex_], time_);
    // An event that began another play must not have it stopped here, so stop() runs only after an
    // undisturbed pass that reached the end.
    if (!fireEvents(from, time_) || to < length) return;
    stop();
    return;
  }
  // One turn per lap finished in this step. With length 1, time 0.9 and dt 0.3, events in (0.9, 1]
  // fire, then the new lap is posed at 0.2 and fires its events up to 0.2.
  while (to >= length) {
    time_ = length;
    if (!fireEvents(from, length)) return;
    to -= length;
    from = -std::numeric_limits<float>::infinity();  // the new lap includes its start
  }
  time_ = to;
  apply(states_[currentIndex_], to);
  fireEvents(from, to);
}

void AnimPlayer::apply(const AnimState& state, float time) {
  for (const AnimTrack& track : state.tracks) {
    if (track.keys.empty() || !track.apply) continue;
    SceneObject* target = track.target.empty() ? &object() : object().findChild(track.target);
    if (target) track.apply(*target, sample(track, time));
  }
}

bool AnimPlayer::fireEvents(float from, float to) {
  const unsigned long generation = generation_;
  for (std::size_t i = 0; i < states_[currentIndex_].events.size(); ++i) {
    const AnimEvent& event = states_[currentIndex_].events[i];
    if (event.time > to) break;
    if (event.time <= from || !event.call) continue;
    // A copy: the call may add or replace states, which moves the original.
    const auto call = event.call;
    call(object());
    if (generation_ != generation) return false;
  }
  return true;
}

}  // namespace cueless
