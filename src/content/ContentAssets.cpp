/*
 * Builds the sound bank on first use and returns the same one afterwards.
 */
#include "content/ContentAssets.h"

namespace cueless {

const SoundBank& ContentAssets::sounds() {
  if (!sounds_) sounds_ = std::make_unique<SoundBank>();
  return *sounds_;
}

}  // namespace cueless
