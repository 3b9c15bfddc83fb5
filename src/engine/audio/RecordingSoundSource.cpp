/*
 * Follows the state of an emitter with two flags and reports each action to the device. The action
 * is logged before the flags change, even when it has no effect on them. Once the device is gone
 * the flags still change, but nothing is logged.
 */
#include "engine/audio/RecordingSoundSource.h"

#include "core/SceneObject.h"
#include "engine/audio/RecordingAudioDevice.h"

namespace cueless {

RecordingSoundSource::RecordingSoundSource(RecordingAudioDevice& device, const SceneObject& owner,
                                           const SoundSourceDesc& desc)
    : device_(&device),
      owner_(owner),
      clip_(desc.clip),
      volume_(desc.volume),
      pitch_(desc.pitch),
      loop_(desc.loop) {}

RecordingSoundSource::~RecordingSoundSource() {
  if (device_) device_->forget(this);
}

void RecordingSoundSource::play() {
  note("play", clip_, volume_);
  playing_ = clip_ != nullptr;
  paused_ = false;
}

void RecordingSoundSource::playOneShot(const SoundClip& clip, float volume) {
  note("oneshot", &clip, volume);
}

void RecordingSoundSource::stop() {
  note("stop", clip_, volume_);
  playing_ = paused_ = false;
}

void RecordingSoundSource::pause() {
  note("pause", clip_, volume_);
  // A second pause() finds playing_ already false, so paused_ has to keep its old value for
  // resume() to work.
  paused_ = paused_ || playing_;
  playing_ = false;
}

void RecordingSoundSource::resume() {
  note("resume", clip_, volume_);
  // Without an earlier pause() a stopped source stays stopped.
  playing_ = playing_ || paused_;
  paused_ = false;
}

void RecordingSoundSource::note(const char* kind, const SoundClip* clip, float volume) {
  if (device_) device_->note(kind, clip ? clip->name : std::string(), owner_.name(), volume, pitch_);
}

}  // namespace cueless
