#pragma once
// A silent audio backend for headless runs and tests: every action of its
// sources is logged as a record, the latest kMostRecords of them kept until
// taken.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/Audio.h"

namespace cueless {

class RecordingSoundSource;

struct AudioRecord {
  std::string kind;    // "oneshot", "play", "stop", "pause" or "resume"
  std::string clip;    // the one-shot's clip, else the main clip; empty for none
  std::string source;  // the owner object's name
  float volume = 0;    // a one-shot's own volume, else the source volume
  float pitch = 0;     // the source's pitch at that moment
  long frame = 0;      // the frame last given to setFrame
  bool operator==(const AudioRecord&) const = default;
};

class RecordingAudioDevice : public AudioDevice {
 public:
  // Records kept until taken: past that the oldest go. Hours of play at a few sounds a second;
  // a player who never takes them holds a few megabytes at most.
  static constexpr std::size_t kMostRecords = 100'000;

  RecordingAudioDevice() = default;
  ~RecordingAudioDevice() override;
  RecordingAudioDevice(const RecordingAudioDevice&) = delete;
  RecordingAudioDevice& operator=(const RecordingAudioDevice&) = delete;

  std::unique_ptr<SoundSource> createSource(SceneObject& owner, const SoundSourceDesc& desc) override;
  void setVolume(float volume) override;
  float volume() const override { return volume_; }
  void setFrame(long frame) override { frame_ = frame; }
  void update() override {}
  void releaseClip(const SoundClip&) override {}  // it keeps no copies

  std::vector<AudioRecord> takeRecords();  // returns the log and clears it

 private:
  friend class RecordingSoundSource;
  void note(std::string kind, const std::string& clip, const std::string& source, float volume, float pitch);
  void forget(RecordingSoundSource* source);

  float volume_ = 1.0f;
  long frame_ = 0;
  std::deque<AudioRecord> records_;
  std::vector<RecordingSoundSource*> sources_;
};

}  // namespace cueless
