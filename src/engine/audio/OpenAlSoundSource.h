#pragma once
// An emitter on the OpenAL backend: a main voice plus one-shot voices borrowed
// from the device.
#include <AL/al.h>

#include <vector>

#include "core/Audio.h"

namespace cueless {

class OpenAlAudioDevice;

class OpenAlSoundSource : public SoundSource {
 public:
  OpenAlSoundSource(OpenAlAudioDevice& device, const SoundSourceDesc& desc);
  ~OpenAlSoundSource() override;
  OpenAlSoundSource(const OpenAlSoundSource&) = delete;
  OpenAlSoundSource& operator=(const OpenAlSoundSource&) = delete;

  void setClip(const SoundClip* clip) override;
  const SoundClip* clip() const override { return clip_; }
  void play() override;
  void playOneShot(const SoundClip& clip, float volume = 1.0f) override;
  void stop() override;
  void pause() override;
  void resume() override;
  bool isPlaying() const override;  // the main voice
  void setVolume(float volume) override;
  float volume() const override { return volume_; }
  void setPitch(float pitch) override;  // the main voice and later one-shots
  float pitch() const override { return pitch_; }
  void setLoop(bool loop) override;
  bool loop() const override { return loop_; }

 private:
  friend class OpenAlAudioDevice;
  struct Shot {
    ALuint voice;
    float volume;  // the one-shot's own factor on the source volume
  };
  // Device side: hands finished one-shot voices back.
  void recycleFinished();
  // Device side: the device is going away; its AL objects go with it.
  void detach();
  // Device side, on a reopen: the old context's voices go; then the new context's main voice
  // comes, and a looping clip that was playing (music, fire) plays on.
  void dropVoices();
  void takeVoices();
  bool attached();
  void releaseShots();

  OpenAlAudioDevice* device_;
  ALuint main_ = 0;
  const SoundClip* clip_ = nullptr;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool playing_ = false;  // play() started the clip and no stop() came since
  bool paused_ = false;
  std::vector<Shot> shots_;
};

}  // namespace cueless
