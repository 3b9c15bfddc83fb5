/*
 * Advances the game clock by each frame's delta, turns raw generator output into ranged numbers,
 * and gates saving of the preference store.
 */
#include "core/Services.h"

#include <algorithm>
#include <cstdint>

#include "core/PreferenceStore.h"

namespace cueless {

void GameClock::beginFrame(double unscaledDelta) {
  const double raw = std::max(unscaledDelta, 0.0);
  // The cap precedes the scale: a 0.5 s frame at scale 2 adds about 0.667 to time_.
  const double scaled = std::min(raw, static_cast<double>(kMaximumDelta)) * timeScale_;
  unscaledDeltaTime_ = static_cast<float>(raw);
  deltaTime_ = static_cast<float>(scaled);
  unscaledTime_ += raw;
  time_ += scaled;
  ++frameCount_;
}

float Random::range(float lo, float hi) {
  // Portable and closed at both ends, unlike the standard distributions.
  const double u = static_cast<double>(engine_()) / static_cast<double>(std::mt19937::max());
  return static_cast<float>(lo + (static_cast<double>(hi) - lo) * u);
}

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
  // Multiply and shift: for 2 to 6, a draw of 2^31 gives 2 + 2 = 4, never hi.
  return lo + static_cast<int>((static_cast<std::uint64_t>(engine_()) * span) >> 32);
}

void saveStore(Services& services) {
  if (services.prefs && !services.replaying) services.prefs->save();
}

}  // namespace cueless
