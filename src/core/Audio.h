#pragma once
// Audio as the game sees it: clips of PCM and sources that play them.
#include <memory>
#include <string>
#include <vector>

namespace cueless {

class SceneObject;

// A mono clip of 16-bit PCM.
struct SoundClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<short> samples;
  float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

struct SoundSourceDesc {
  const SoundClip* clip = nullptr;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
};

// One emitter: a main voice and any number of one-shot voices.
class SoundSource {
 public:
  virtual ~SoundSource() = default;
  virtual void setClip(const SoundClip* clip) = 0;
  virtual const SoundClip* clip() const = 0;
  virtual void play() = 0;  // the main voice, from the start of its clip
  // A voice of its own at this volume, with the source's pitch at this moment.
  virtual void playOneShot(const SoundClip& clip, float volume = 1.0f) = 0;
  // Stop, pause and resume act on every voice of the source.
  virtual void stop() = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  virtual bool isPlaying() const = 0;
  virtual void setVolume(float volume) = 0;
  virtual float volume() const = 0;
  virtual void setPitch(float pitch) = 0;  // stays set until changed
  virtual float pitch() const = 0;
  virtual void setLoop(bool loop) = 0;
  virtual bool loop() const = 0;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual std::unique_ptr<SoundSource> createSource(SceneObject& owner, const SoundSourceDesc& desc) = 0;
  virtual void setVolume(float volume) = 0;  // the listener gain, 0..1
  virtual float volume() const = 0;
  virtual void setFrame(long frame) = 0;  // for the recording backend's log
  virtual void update() = 0;              // once a frame: recycles finished voices
  // Lets go of the device's own copy of a clip that no source plays now; the clip is copied
  // again if it is played later.
  virtual void releaseClip(const SoundClip& clip) = 0;
};

}  // namespace cueless
