#pragma once
// Shows the real frame time and rate in a dark blue line across the top of
// the screen, drawn in the overlay pass. The time is smoothed over some tens
// of frames and ignores the time scale, so a paused game still shows it.
// Level data supplies: this component anywhere in a scene.
#include <string>

#include "core/Component.h"

namespace cueless {

class FPSDisplay : public ComponentOf<FPSDisplay> {
 public:
  std::string_view typeName() const override { return "FPSDisplay"; }
  void onFrame() override;
  void onOverlayDraw(Overlay& overlay) override;
  void visitFields(FieldVisitor& fields) const override;

  // The line as drawn, e.g. "16.7 ms (60 fps)".
  std::string text() const;
  // The strip's height and font size for a screen this many pixels high.
  // The value with that many decimals as the game's format writes it: read to
  // a float's seven significant digits, then rounded, a tie away from zero
  // ("6.3" for 6.25 where printf's half to even gives "6.2").
  static std::string fixed(float value, int decimals);
  static int fontSizeFor(int screenHeight) { return screenHeight * 2 / 100; }

  float deltaTime = 0;  // smoothed real frame time, seconds
};

}  // namespace cueless
