#pragma once
// An emitter of the recording backend: keeps the state a real one would and
// logs each action with its device.
#include "core/Audio.h"

namespace cueless {

class RecordingAudioDevice;

class RecordingSoundSource : public SoundSource {
 public:
  RecordingSoundSource(RecordingAudioDevice& device, const SceneObject& owner, const SoundSourceDesc& desc);
  ~RecordingSoundSource() override;
  RecordingSoundSource(const RecordingSoundSource&) = delete;
  RecordingSoundSource& operator=(const RecordingSoundSource&) = delete;

  void setClip(const SoundClip* clip) override { clip_ = clip; }
  const SoundClip* clip() const override { return clip_; }
  void play() override;
  void playOneShot(const SoundClip& clip, float volume = 1.0f) override;
  void stop() override;
  void pause() override;
  void resume() override;
  // Nothing is mixed, so a clip never runs out: the main voice plays from
  // play() (with a clip) until stop() or pause(), and again after resume().
  bool isPlaying() const override { return playing_; }
  void setVolume(float volume) override { volume_ = volume; }
  float volume() const override { return volume_; }
  void setPitch(float pitch) override { pitch_ = pitch; }
  float pitch() const override { return pitch_; }
  void setLoop(bool loop) override { loop_ = loop; }
  bool loop() const override { return loop_; }

 private:
  friend class RecordingAudioDevice;
  void note(const char* kind, const SoundClip* clip, float volume);

  RecordingAudioDevice* device_;  // null once the device is gone
  const SceneObject& owner_;
  const SoundClip* clip_;
  float volume_;
  float pitch_;
  bool loop_;
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace cueless
