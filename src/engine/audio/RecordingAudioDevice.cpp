/*
 * Logs what its sources do instead of playing it, stamping each record with the current frame.
 * Sources write through note(), and the owner collects the log with takeRecords().
 */
#include "engine/audio/RecordingAudioDevice.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/audio/RecordingSoundSource.h"

namespace cueless {

// Sources may outlive the device; the null tells them it is gone.
RecordingAudioDevice::~RecordingAudioDevice() {
  for (RecordingSoundSource* source : sources_) source->device_ = nullptr;
}

std::unique_ptr<SoundSource> RecordingAudioDevice::createSource(SceneObject& owner,
                                                                const SoundSourceDesc& desc) {
  auto source = std::make_unique<RecordingSoundSource>(*this, owner, desc);
  // The caller owns the source; this list only borrows the pointer, until forget() removes it.
  sources_.push_back(source.get());
  return source;
}

void RecordingAudioDevice::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

std::vector<AudioRecord> RecordingAudioDevice::takeRecords() {
  std::vector<AudioRecord> taken(std::make_move_iterator(records_.begin()),
                                 std::make_move_iterator(records_.end()));
  records_.clear();
  return taken;
}

void RecordingAudioDevice::note(std::string kind, const std::string& clip, const std::string& source,
                                float volume, float pitch) {
  // Records are added one at a time, so equality is enough: record 100,001 pushes out the first.
  if (records_.size() == kMostRecords) records_.pop_front();
  records_.push_back({std::move(kind), clip, source, volume, pitch, frame_});
}

void RecordingAudioDevice::forget(RecordingSoundSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

}  // namespace cueless
