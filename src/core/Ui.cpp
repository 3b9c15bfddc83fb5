/*
 * Works out where UI elements lie on a screen of a given size, whether they show, how faded they
 * are, and which dropdown choice or label backing applies. No layout is cached: queries climb the
 * scene objects through parentElement, so a changed anchor, flag or screen size counts at the next
 * call. screenRect resolves the parent's rectangle first, and pointer mapping builds on its
 * result.
 */
#include "core/Ui.h"

#include <algorithm>
#include <cmath>

#include "core/SceneObject.h"

namespace cueless {

namespace {

// The relative luminance of a colour's sRGB channels.
float luminance(const Rgba& c) {
  auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// A canvas scaler that matches width or height: the geometric blend of the
// width ratio and the height ratio. 0 for a screen with no area.
float scaleFor(const UiCanvas& canvas, Vec2 screenSize) {
  const Vec2 reference = canvas.referenceResolution;
  if (screenSize.x <= 0 || screenSize.y <= 0 || reference.x <= 0 || reference.y <= 0) return 0;
  const bool upright = screenSize.y > screenSize.x;
  if (upright && canvas.portraitWidth > 0)
    return std::min(screenSize.x / canvas.portraitWidth, screenSize.y / reference.x);
  if (canvas.fitInside) return std::min(screenSize.x / reference.x, screenSize.y / reference.y);
  // Blending logarithms makes opposite ratios cancel: 2 and 0.5 at a match of 0.5 give 1, where a
  // plain average gives 1.25.
  const float logWidth = std::log(screenSize.x / reference.x);
  const float logHeight = std::log(screenSize.y / reference.y);
  return std::exp(logWidth + (logHeight - logWidth) * canvas.matchWidthOrHeight);
}

}  // namespace

UiElement* UiElement::parentElement() const {
  // Objects without an element are passed over, so plain grouping objects don't break the chain.
  for (const SceneObject* o = object_ ? object_->parent() : nullptr; o; o = o->parent())
    if (o->ui()) return o->ui();
  return nullptr;
}

const UiCanvas* UiElement::canvas() const {
  for (const UiElement* e = this; e; e = e->parentElement())
    if (auto* found = dynamic_cast<const UiCanvas*>(e)) return found;
  return nullptr;
}

bool UiElement::shown() const {
  // activeInHierarchy already covers the ancestors' active flags; the loop below adds the
  // elements' own enabled flags.
  if (!object_ || object_->destroyed() || !object_->activeInHierarchy()) return false;
  for (const UiElement* e = this; e; e = e->parentElement())
    if (!e->enabled) return false;
  return true;
}

float UiElement::canvasScale(Vec2 screenSize) const {
  const UiCanvas* under = canvas();
  return under ? scaleFor(*under, screenSize) : 1.0f;
}

const UiRect& UiElement::rectFor(Vec2 screenSize) const {
  return portraitRect && screenSize.y > screenSize.x ? *portraitRect : rect;
}

ScreenRect UiElement::screenRect(Vec2 screenSize) const {
  const ScreenRect screen{0, 0, screenSize.x, screenSize.y};
  // A canvas fills the screen whatever its own rect says, even when nested, which also ends the
  // recursion.
  if (dynamic_cast<const UiCanvas*>(this)) return screen;
  const UiElement* parent = parentElement();
  const ScreenRect area = parent ? parent->screenRect(screenSize) : screen;
  const float scale = canvasScale(screenSize);

  const UiRect& rect = rectFor(screenSize);
  const Vec2 origin{area.x, area.y};
  const Vec2 span{area.width, area.height};
  const Vec2 lo = origin + rect.anchorMin * span;
  const Vec2 hi = origin + rect.anchorMax * span;
  // With both anchors at 0.5 across 1920 pixels, lo and hi are 960; a sizeDelta of 100 at scale 1
  // and a centred pivot put the left edge at 910.
  const Vec2 size = hi - lo + rect.sizeDelta * scale;
  const Vec2 pivotPoint = lo + (hi - lo) * rect.pivot + rect.anchoredPosition * scale;
  const Vec2 corner = pivotPoint - size * rect.pivot;
  return {corner.x, corner.y, size.x, size.y};
}

bool UiElement::screenPointToLocalPoint(Vec2 screenPoint, Vec2 screenSize, Vec2& local) const {
  const float scale = canvasScale(screenSize);
  // The negated test also rejects NaN, and zero scale would divide by zero below.
  if (!(scale > 0) || !std::isfinite(scale)) return false;
  const ScreenRect r = screenRect(screenSize);
  const UiRect& rect = rectFor(screenSize);
  const Vec2 pivotPoint{r.x + rect.pivot.x * r.width, r.y + rect.pivot.y * r.height};
  local = (screenPoint - pivotPoint) / scale;
  return true;
}

float UiElement::groupAlpha() const {
  float alpha = 1;
  for (const UiElement* e = this; e; e = e->parentElement())
    if (auto* fader = dynamic_cast<const UiFader*>(e)) alpha *= fader->alpha;
  return alpha;
}

void UiToggle::setIsOn(bool on) {
  if (on == on_) return;
  // Stored before the callback, so a handler that reads isOn or sets the same value again sees the
  // new state and doesn't recurse.
  on_ = on;
  if (onValueChanged) onValueChanged(on_);
}

void UiDropdown::setValue(int v) {
  if (v == value_) return;
  value_ = v;
  if (onValueChanged) onValueChanged(value_);
}

int UiDropdown::choiceAt(Vec2 screenPoint, Vec2 screenSize) const {
  const int count = static_cast<int>(options.size());
  const ScreenRect r = screenRect(screenSize);
  if (count == 0 || !(r.width > 0)) return -1;
  const int choice =
      static_cast<int>(std::floor((screenPoint.x - r.x) / r.width * static_cast<float>(count)));
  // Points outside the row go to the nearest end: with three choices over 300 pixels, an offset of
  // 150 gives 1, and 300 gives 3, cut to 2.
  return choice < 0 ? 0 : choice >= count ? count - 1 : choice;
}

float contrastRatio(const Rgba& a, const Rgba& b) {
  const float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Rgba TextLabel::backingFor() const {
  if (lightBacking.a <= 0) return backing;
  // A tie keeps backing.
  return contrastRatio(colour, lightBacking) > contrastRatio(colour, backing) ? lightBacking : backing;
}

}  // namespace cueless
