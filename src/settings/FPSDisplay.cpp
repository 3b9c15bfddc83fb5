#include "settings/FPSDisplay.h"

#include <fmt/format.h>

#include "core/FieldVisitor.h"
#include "core/Services.h"

namespace cueless {

namespace {
constexpr float kSmoothing = 0.1f;   // share of each frame's time taken in
constexpr Rgba kInk{0, 0, 0.5f, 1};  // dark blue
}  // namespace

void FPSDisplay::onFrame() { deltaTime += (services().clock.unscaledDeltaTime() - deltaTime) * kSmoothing; }

void FPSDisplay::onOverlayDraw(Overlay& overlay) {
  const Vec2 screen = services().input.screenSize();
  const int size = fontSizeFor(static_cast<int>(screen.y));
  overlay.label(0, 0, screen.x, static_cast<float>(size), text(), size, kInk);
}

std::string FPSDisplay::text() const {
  // No frame time yet reads as no rate, not an endless one.
  const float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
  return fmt::format("{:.1f} ms ({:.0f} fps)", deltaTime * 1000.0f, fps);
}

void FPSDisplay::visitFields(FieldVisitor& fields) const { fields.field("deltaTime", deltaTime); }

}  // namespace cueless
