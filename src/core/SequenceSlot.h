#pragma once
// A component's place for one kind of sequence: it keeps the handle and asks
// the scheduler whether that sequence still runs, so the answer never goes
// stale when the sequence ends or is stopped from elsewhere.
//
//   SequenceSlot comboMultiplier;
//   comboMultiplier.restart(*this, ComboMultiplier());  // a run is extended
//   fields.field("comboMultiplierCoroutineIsRunning", comboMultiplier.running());
//
// The owner is the component that holds the slot: the slot reaches the
// scheduler through it only when asked, and both end with their scene.
#include "core/TimedSequence.h"

namespace cueless {

class Component;

class SequenceSlot {
 public:
  SequenceSlot() = default;
  // A copy (a template's instance) starts empty: it does not own the original's sequence.
  SequenceSlot(const SequenceSlot&) {}
  SequenceSlot& operator=(const SequenceSlot&) = delete;

  // Stops the slot's sequence if it runs, then starts this one in its place.
  // The first step runs before this returns and may itself restart the slot.
  SequenceId restart(Component& owner, TimedSequence sequence);
  // Starts this one in the slot and lets an earlier one play on, unheld.
  SequenceId start(Component& owner, TimedSequence sequence);
  void stop();
  bool running() const;
  // The last sequence started here (0: none yet); kept after it ends.
  SequenceId id() const { return id_; }

 private:
  Component* owner_ = nullptr;
  SequenceId id_ = 0;
};

}  // namespace cueless
