#pragma once
// The named icons, drawn from the batcher's shapes so they are sharp at any size.
#include <string>

#include "core/Ui.h"

namespace cueless {

class UiBatch;
struct UiPaint;

// "pause", "camera", "hide", "trophy", "medal", "ball", "star", "play",
// "settings", "back", "check" and "close"; any other name draws a dot.
void drawIcon(UiBatch& batch, const std::string& name, const ScreenRect& box, const UiPaint& paint);

}  // namespace cueless
