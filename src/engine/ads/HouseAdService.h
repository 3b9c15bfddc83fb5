#pragma once
// The desktop's own advert: a full-screen card for one of the game's modes, each show the next
// mode in turn. The renderer draws the card from this model; the desktop program routes a click,
// tap or key to dismiss().
#include <functional>
#include <string>
#include <vector>

#include "core/Math.h"
#include "core/Services.h"

namespace cueless {

struct AdCard {
  std::string title;
  std::string line;  // the one-line pitch under the title
  Rgba colour;       // the card's backdrop
};

class HouseAdService : public AdService {
 public:
  using Clock = std::function<double()>;  // seconds of real time from any fixed origin

  static constexpr double kDismissDelay = 3.0;  // seconds of real time before the card can be closed
  static constexpr float kFadeIn = 0.25f;       // seconds of unscaled frame time to fade the card in

  explicit HouseAdService(Clock now = steadySeconds);

  static double steadySeconds();  // the monotonic clock, in seconds
  static const std::vector<AdCard>& cards();

  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isReady() override { return enabled_; }
  // Covers the screen with the next card. Does nothing when disabled or while a card is showing.
  void show() override;

  bool showing() const { return showing_; }
  const AdCard& card() const { return cards()[current_]; }  // the card showing, or shown last
  bool canDismiss() const;
  void dismiss();  // closes the card once canDismiss()
  void update(float unscaledDelta);
  float alpha() const;  // 0 when the card appears, 1 once faded in

 private:
  Clock now_;
  bool enabled_ = true;
  bool showing_ = false;
  std::size_t current_ = 0;
  std::size_t next_ = 0;
  double shownAt_ = 0;
  float visibleFor_ = 0;  // unscaled seconds since the card appeared
};

}  // namespace cueless
