#include "settings/FPSDisplay.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "core/FieldVisitor.h"
#include "core/Services.h"

namespace cueless {

namespace {
constexpr float kSmoothing = 0.1f;   // share of each frame's time taken in
constexpr Rgba kInk{0, 0, 0.5f, 1};  // dark blue
// The game's number format reads a float to this many significant digits
// before it rounds to the places asked for.
constexpr int kFloatDigits = 7;
// Enough digits to hold a float's binary value exactly in the range shown.
constexpr int kExactDigits = 60;
// Beyond this the whole units no longer fit the integer the rounding uses; a
// rate that high comes only from a frame time of next to nothing.
constexpr float kLargest = 1e12f;

// The magnitude's leading digits, rounded half up: the integer m and the
// power p with |value| ≈ m × 10^p.
std::int64_t roundedDigits(double magnitude, int digits, int& power) {
  const std::string exact = fmt::format("{:.{}e}", magnitude, kExactDigits);
  const std::size_t e = exact.find('e');
  std::string mantissa = exact.substr(0, e);
  mantissa.erase(1, 1);  // the decimal point
  power = std::stoi(exact.substr(e + 1)) - (digits - 1);
  std::int64_t m = std::stoll(mantissa.substr(0, static_cast<std::size_t>(digits)));
  if (mantissa[static_cast<std::size_t>(digits)] >= '5') ++m;
  return m;
}

std::int64_t pow10(int n) {
  std::int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

}  // namespace

std::string FPSDisplay::fixed(float value, int decimals) {
  if (!std::isfinite(value) || std::fabs(value) >= kLargest) return fmt::format("{:.{}f}", value, decimals);
  int power = 0;
  std::int64_t m = value == 0 ? 0 : roundedDigits(std::fabs(static_cast<double>(value)), kFloatDigits, power);
  // m × 10^power to whole units of 10^-decimals, a half going up.
  const int shift = power + decimals;
  if (shift >= 0) {
    m *= pow10(shift);
  } else if (-shift > kFloatDigits) {
    m = 0;
  } else {
    const std::int64_t unit = pow10(-shift);
    m = (m + unit / 2) / unit;
  }
  const std::int64_t scale = pow10(decimals);
  const std::string sign = value < 0 && m > 0 ? "-" : "";
  if (decimals == 0) return fmt::format("{}{}", sign, m);
  return fmt::format("{}{}.{:0{}d}", sign, m / scale, m % scale, decimals);
}

void FPSDisplay::onFrame() { deltaTime += (services().clock.unscaledDeltaTime() - deltaTime) * kSmoothing; }

void FPSDisplay::onOverlayDraw(Overlay& overlay) {
  const Vec2 screen = services().input.screenSize();
  const int size = fontSizeFor(static_cast<int>(screen.y));
  overlay.label(0, 0, screen.x, static_cast<float>(size), text(), size, kInk);
}

std::string FPSDisplay::text() const {
  // No frame time yet reads as no rate, not an endless one.
  const float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
  return fixed(deltaTime * 1000.0f, 1) + " ms (" + fixed(fps, 0) + " fps)";
}

void FPSDisplay::visitFields(FieldVisitor& fields) const { fields.field("deltaTime", deltaTime); }

}  // namespace cueless
