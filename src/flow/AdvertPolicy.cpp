/*
 * Decides whether a level start is due an advert, updating the caller's two counters either way.
 */
#include "flow/AdvertPolicy.h"

namespace cueless {

bool AdvertPolicy::levelStart(int& levelLoadCount, float& timeSinceLastAd) {
  // The count is tested before it grows, so the first rule can apply from the fourth start on.
  const bool due = (levelLoadCount >= 3 && timeSinceLastAd >= kSecondsAfterThreeStarts) ||
                   timeSinceLastAd >= kSecondsAlways;
  if (!due) {
    ++levelLoadCount;
    return false;
  }
  levelLoadCount = 0;
  timeSinceLastAd = 0;
  return true;
}

}  // namespace cueless
