/*
 * Shows the game's mode cards one at a time: show() raises the next card, update() ages it for the
 * fade, and dismiss() lowers it once the delay has passed. The delay runs on the injected clock
 * and the fade on frame deltas, so slow frames do not change when the card can be closed.
 */
#include "engine/ads/HouseAdService.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace cueless {

HouseAdService::HouseAdService(Clock now) : now_(std::move(now)) {}

double HouseAdService::steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

const std::vector<AdCard>& HouseAdService::cards() {
  static const std::vector<AdCard> all = {
      {"UK 8 Ball", "Reds and yellows, then the black: clear the table against the clock.",
       Rgba::bytes(176, 32, 40)},
      {"US 8 Ball", "Solids and stripes, fifteen numbered balls and the 8 ball to finish.",
       Rgba::bytes(28, 70, 150)},
      {"9 Ball", "Nine balls in a diamond, and the 9 ball waits in the middle.", Rgba::bytes(214, 160, 20)},
      {"Rival Reds", "The reds fight back: after the break they chase your ball.", Rgba::bytes(120, 16, 24)},
      {"Ice", "A frozen table where the reds grow into snowballs as they roll.", Rgba::bytes(120, 180, 220)},
  };
  return all;
}

void HouseAdService::show() {
  if (!enabled_ || showing_) return;
  // current_ stays on this card after a dismissal, so card() still answers; with five cards next_
  // goes from 4 back to 0.
  current_ = next_;
  next_ = (next_ + 1) % cards().size();
  showing_ = true;
  shownAt_ = now_();
  visibleFor_ = 0;
}

bool HouseAdService::canDismiss() const { return showing_ && now_() - shownAt_ >= kDismissDelay; }

void HouseAdService::dismiss() {
  if (canDismiss()) showing_ = false;
}

void HouseAdService::update(float unscaledDelta) {
  if (showing_) visibleFor_ += std::max(unscaledDelta, 0.0f);
}

// After 0.1 seconds of frame time this gives 0.1 / 0.25 = 0.4.
float HouseAdService::alpha() const { return std::min(visibleFor_ / kFadeIn, 1.0f); }

}  // namespace cueless
