#pragma once
// When a level start offers an advert: after three level starts once two
// minutes have passed since the last one, or after three minutes whatever the
// count. The counters are LevelManager's class statics, which outlive scenes.
namespace cueless {

struct AdvertPolicy {
  static constexpr float kSecondsAfterThreeStarts = 120.0f;
  static constexpr float kSecondsAlways = 180.0f;

  // Counts this level start; true when an advert is due, and then both
  // counters start again from 0.
  static bool levelStart(int& levelLoadCount, float& timeSinceLastAd);
};

}  // namespace cueless
