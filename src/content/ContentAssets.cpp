#include "content/ContentAssets.h"

namespace cueless {

const SoundBank& ContentAssets::sounds() {
  if (!sounds_) sounds_ = std::make_unique<SoundBank>();
  return *sounds_;
}

void ContentAssets::releaseMenuMusic() {
  if (sounds_) sounds_->release("menuMusic");
}

}  // namespace cueless
