#pragma once
// The real audio backend on OpenAL Soft: one AL source per voice, clips uploaded
// once, the global volume as the listener gain.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "core/Audio.h"

namespace cueless {

class OpenAlSoundSource;

class OpenAlAudioDevice : public AudioDevice {
 public:
  // Opens the default output device; throws std::runtime_error when there is
  // none, so the host can fall back to silence.
  OpenAlAudioDevice();
  // A device that mixes only when asked (render), at sampleRate frames per
  // second in interleaved stereo floats. Throws std::runtime_error when the
  // OpenAL library has no loopback support.
  static std::unique_ptr<OpenAlAudioDevice> openLoopback(int sampleRate = 44100);
  static bool loopbackAvailable();
  ~OpenAlAudioDevice() override;
  OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
  OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

  std::unique_ptr<SoundSource> createSource(SceneObject& owner, const SoundSourceDesc& desc) override;
  void setVolume(float volume) override;
  float volume() const override { return volume_; }
  void setFrame(long) override {}
  // Also notices a lost output (unplugged, its sound server gone) and opens the default one
  // again: at once, then at most about once a second.
  void update() override;
  // A clip still on a voice keeps its buffer.
  void releaseClip(const SoundClip& clip) override;

  // False once the output is lost: nothing is heard until reopen().
  bool connected() const;
  // Moves every source and the global volume onto a newly opened device of the same kind (the
  // default output, or a new loopback): looping main voices that were playing play on, clips
  // upload again when next played. False, and nothing changed, when none can be opened.
  bool reopen();
  int reopenings() const { return reopenings_; }

  // Loopback only: mixes the next `frames` frames, two floats (left, right) each.
  std::vector<float> render(int frames);
  bool isLoopback() const { return renderSamples_ != nullptr; }

 private:
  friend class OpenAlSoundSource;
  struct LoopbackTag {};
  OpenAlAudioDevice(LoopbackTag, int sampleRate);
  void createContext();
  void setUpContext();
  void makeCurrent();
  // Source side: the buffer of a clip, uploaded on first use (0 for an empty clip).
  ALuint bufferFor(const SoundClip& clip);
  // A fresh or recycled AL source set up as a voice; 0 when the device has none left.
  ALuint takeVoice();
  void giveBack(ALuint voice);
  void forget(OpenAlSoundSource* source);

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples_ = nullptr;
  LPALCLOOPBACKOPENDEVICESOFT openLoopbackDevice_ = nullptr;  // loopback only, for reopen()
  std::vector<ALCint> attributes_;                            // the context's; empty: the device's own
  bool reportsDisconnect_ = false;                            // ALC_EXT_disconnect
  // A lost output is opened again at once, then at most every so many frames (about a second).
  static constexpr int kUpdatesBetweenReopens = 60;
  int updatesSinceReopen_ = kUpdatesBetweenReopens;
  int reopenings_ = 0;
  float volume_ = 1.0f;
  // Keyed by address: clips live in the sound bank for the whole run.
  std::unordered_map<const SoundClip*, ALuint> buffers_;
  std::vector<ALuint> spareVoices_;
  std::vector<OpenAlSoundSource*> sources_;
};

}  // namespace cueless
