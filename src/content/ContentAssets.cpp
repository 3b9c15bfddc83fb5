/*
 * Builds the sound bank on first request; releasing the menu music never builds one just to empty
 * it.
 */
#include "content/ContentAssets.h"

namespace cueless {

const SoundBank& ContentAssets::sounds() {
  if (!sounds_) sounds_ = std::make_unique<SoundBank>();
  return *sounds_;
}

void ContentAssets::releaseMenuMusic(AudioDevice* device) {
  if (!sounds_) return;
  const SoundClip* music = sounds_->release("menuMusic");
  if (music && device) device->releaseClip(*music);
}

}  // namespace cueless
