#include "core/SequenceSlot.h"

#include "core/Component.h"
#include "core/Scene.h"

namespace cueless {

SequenceId SequenceSlot::restart(Component& owner, TimedSequence sequence) {
  stop();
  return start(owner, std::move(sequence));
}

SequenceId SequenceSlot::start(Component& owner, TimedSequence sequence) {
  owner_ = &owner;
  SequenceScheduler& scheduler = owner.scene().sequences();
  // The slot holds the new id before the first step runs: that step sees itself
  // running, and a restart from inside it is not undone here.
  id_ = scheduler.nextId();
  const SequenceId started = scheduler.start(owner, std::move(sequence));
  if (started == 0) id_ = 0;  // an empty sequence: nothing ran
  return started;
}

void SequenceSlot::stop() {
  if (running()) owner_->scene().stop(id_);
}

bool SequenceSlot::running() const { return id_ != 0 && owner_->scene().running(id_); }

}  // namespace cueless
