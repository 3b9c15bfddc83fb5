#include "settings/FPSAverageDisplay.h"

#include <fmt/format.h>

#include "core/FieldVisitor.h"
#include "core/Services.h"
#include "core/Ui.h"

namespace cueless {

void FPSAverageDisplay::onFrame() {
  const GameClock& clock = services().clock;
  const float seconds = clock.unscaledTime();
  // Before any time has passed there is no rate to show yet.
  if (seconds > 0) avgFrameRate = static_cast<float>(clock.frameCount()) / seconds;
  // The general format: up to 7 significant digits, no trailing zeros.
  if (FPSAverage) FPSAverage->text = fmt::format("{:.7g}", avgFrameRate);
}

void FPSAverageDisplay::visitFields(FieldVisitor& fields) const {
  fields.field("avgFrameRate", avgFrameRate);
  fields.require("FPSAverage", FPSAverage);
}

}  // namespace cueless
