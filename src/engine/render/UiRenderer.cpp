/*
 * Draws a scene's UI back to front: draw orders the outermost canvases, drawTree walks each from
 * parent to child, and drawElement works out an element's pixel rectangle, scale and group alpha
 * before handing them to the method for its type. Those methods turn colours and sizes into shapes
 * and text for the painter, and whatever is issued later lies on top, so the order of calls inside
 * them matters. The painter's begin and final flush are left to the caller. Wording depends on the
 * input that draw takes from the scene, so it works only from within draw.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>

#include "core/Scene.h"
#include "core/Services.h"
#include "engine/render/TextFit.h"

namespace cueless {

namespace {

constexpr Rgba kAccent{0.25f, 0.62f, 1.0f, 1.0f};
constexpr Rgba kChoice{0.12f, 0.12f, 0.15f, 0.85f};
constexpr Rgba kHover{1, 1, 1, 0.16f};     // a soft light behind a control under the mouse
constexpr float kBackingPad = 0.5f;        // a text's pill beyond each end of the text, in font sizes
constexpr float kDimmed = 0.45f;           // colour and alpha of a control that is not interactable
constexpr float kChartLineShare = 0.6f;    // of the space between two runs, at most, a chart's line takes
constexpr float kChartDenseAlpha = 0.45f;  // the faintest a chart's dense line is drawn

Rgba faded(Rgba c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Alpha drops along with the colour, so a disabled control darkens and also lets more of its
// background through: opaque white becomes 0.45 grey at alpha 0.45.
Rgba dimmed(Rgba c, bool interactable) {
  if (interactable) return c;
  return {c.r * kDimmed, c.g * kDimmed, c.b * kDimmed, c.a * kDimmed};
}

// A button under the mouse lights up a little and a pressed one more, on the
// dark and the coloured buttons alike.
Rgba lit(Rgba c, float lift) {
  if (lift <= 0) return c;
  // Each channel goes the given share of its way to white, so 0.5 lifted by 0.1 becomes 0.55. The
  // floor on alpha lets the light show on a nearly clear button too.
  return {c.r + (1 - c.r) * lift, c.g + (1 - c.g) * lift, c.b + (1 - c.b) * lift, std::max(c.a, 0.9f)};
}

float liftOf(const UiButton& button) {
  if (!button.interactable) return 0;
  constexpr float kHeld = 0.22f, kHovered = 0.1f;
  // Held is tested first, because a pressed button can be hovered at the same time.
  return button.held ? kHeld : button.hovered ? kHovered : 0;
}

constexpr Rgba kFocusRing{1.0f, 0.84f, 0.3f, 1.0f};  // gold, apart from the blue of a choice
constexpr float kRingWidth = 5, kRingGap = 5;        // reference pixels

UiPaint paintOf(Rgba colour) {
  UiPaint p;
  p.colour = colour;
  return p;
}

// The search starts at the parent, so a canvas does not count as lying under itself. A nested
// canvas is drawn by the walk of its outer one, and listing it as well would draw it twice.
bool underCanvas(const SceneObject& object) {
  for (const SceneObject* o = object.parent(); o; o = o->parent())
    if (o->uiAs<UiCanvas>()) return true;
  return false;
}

// A negative amount grows the rectangle, which the toggle's hover light uses. A size that would
// turn negative stops at zero.
ScreenRect inset(const ScreenRect& r, float by) {
  return {r.x + by, r.y + by, std::max(r.width - 2 * by, 0.0f), std::max(r.height - 2 * by, 0.0f)};
}

}  // namespace

void UiRenderer::draw(const Scene& scene, Vec2 screenSize) {
  input_ = &scene.services().input;
  // Each canvas goes in after those of its sort order or lower: scene order within an order.
  const auto before = [](int order, const SceneObject* c) { return order < c->uiAs<UiCanvas>()->sortOrder; };
  canvases_.clear();
  for (const SceneObject* o : scene.objects()) {
    if (!o->uiAs<UiCanvas>() || underCanvas(*o)) continue;
    const int order = o->uiAs<UiCanvas>()->sortOrder;
    // Orders 5, 0, 5 end as 0, first 5, second 5; a lower bound would put the second 5 before the
    // first.
    canvases_.insert(std::upper_bound(canvases_.begin(), canvases_.end(), order, before), o);
  }
  // The canvas's own ancestors are outside the tree walked below, so they are asked about here.
  for (const SceneObject* canvas : canvases_)
    if (canvas->activeInHierarchy()) drawTree(*canvas, screenSize);
}

void UiRenderer::drawTree(const SceneObject& object, Vec2 screen) {
  // The object's own flag is enough, because an inactive parent has already ended the walk above
  // it.
  if (object.destroyed() || !object.activeSelf()) return;
  if (const UiElement* element = object.ui()) {
    if (!element->enabled) return;  // hides the whole subtree
    drawElement(*element, screen);
  }
  for (const SceneObject* child : object.children()) drawTree(*child, screen);
}

void UiRenderer::drawElement(const UiElement& element, Vec2 screen) {
  const float alpha = element.groupAlpha();
  // This ends the one element only; drawTree still goes on to its children, each of which asks for
  // its own group alpha.
  if (alpha <= 0) return;
  const ScreenRect r = element.screenRect(screen);
  const float scale = element.canvasScale(screen);
  if (element.focused) focusRing(element, r, scale, alpha);
  // The first type that matches ends the method. An element that matches none draws nothing here
  // beyond a focus ring.
  if (const auto* e = dynamic_cast<const UiPanel*>(&element)) return panel(*e, r, scale, alpha);
  if (const auto* e = dynamic_cast<const TextLabel*>(&element)) return label(*e, r, scale, alpha);
  if (const auto* e = dynamic_cast<const UiImage*>(&element)) return image(*e, r, scale, alpha);
  if (const auto* e = dynamic_cast<const UiChart*>(&element)) return chart(*e, r, scale, alpha);
  if (const auto* e = dynamic_cast<const UiButton*>(&element)) return button(*e, r, scale, alpha);
  if (const auto* e = dynamic_cast<const UiToggle*>(&element)) return toggle(*e, r, scale, alpha);
  if (const auto* e = dynamic_cast<const UiDropdown*>(&element)) return dropdown(*e, r, scale, alpha);
}

// The keyboard's focus: a ring just outside the control, drawn under it.
void UiRenderer::focusRing(const UiElement& element, const ScreenRect& r, float scale, float alpha) {
  // The box method draws a ring inwards from the edge, so the rectangle grows by gap and width
  // together. At scale 1 a 100 × 40 button gets a 120 × 60 ring whose band takes the outer 5
  // pixels and leaves 5 clear. A button's corner radius grows by the same 10, which keeps the two
  // curves concentric until the cap at half the shorter side.
  const float out = (kRingGap + kRingWidth) * scale;
  const ScreenRect ring{r.x - out, r.y - out, r.width + 2 * out, r.height + 2 * out};
  const auto* button = dynamic_cast<const UiButton*>(&element);
  const float round =
      button ? std::min(button->cornerRadius * scale + out, std::min(ring.width, ring.height) / 2)
             : std::min(18 * scale, ring.height / 2);
  painter_.batch().box(ring, round, std::max(kRingWidth * scale, 2.0f), paintOf(faded(kFocusRing, alpha)));
}

std::string_view UiRenderer::wording(const std::string& touch, const std::string& mouse,
                                     const std::string& pad) const {
  return input_->wording(touch, mouse, pad);
}

void UiRenderer::panel(const UiPanel& panel, const ScreenRect& r, float scale, float alpha) {
  painter_.batch().box(r, panel.cornerRadius * scale, 0, paintOf(faded(panel.colour, alpha)));
}

void UiRenderer::label(const TextLabel& label, const ScreenRect& r, float scale, float alpha) {
  const std::string_view text = wording(label.text, label.mouseText, label.padText);
  const float size = label.fontSize * scale;
  // The pill has to be issued before the text to lie under it.
  if (label.backing.a > 0 && !text.empty()) backing(label, text, r, size, label.alpha * alpha);
  painter_.text(text, r, size, label.bold, label.align, paintOf(faded(label.colour, label.alpha * alpha)));
}

// A pill just wider than the text, reaching past each of its ends.
void UiRenderer::backing(const TextLabel& label, std::string_view text, const ScreenRect& r, float size,
                         float alpha) {
  const float pad = size * kBackingPad;
  // The pill follows the measured text, not the label's box. At size 20 the pad is 10, so a text
  // 100 wide gets a pill of 120; aligned right in a box from 0 to 300 it starts at 190 and ends at
  // 310, one pad past the text.
  const float width = painter_.textWidth(text, size, label.bold) + 2 * pad;
  float x = r.x + (r.width - width) / 2;
  if (label.align == TextAlign::Left) x = r.x - pad;
  if (label.align == TextAlign::Right) x = r.x + r.width + pad - width;
  const ScreenRect pill{x, r.y, width, r.height};
  painter_.batch().box(pill, r.height / 2, 0, paintOf(faded(label.backingFor(), alpha)));
}

void UiRenderer::image(const UiImage& image, const ScreenRect& r, float scale, float alpha) {
  UiPaint paint = paintOf(faded(image.colour, alpha));
  paint.filled = image.fillAmount < 1;
  paint.method = image.fillMethod;
  paint.amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
  // The fill is measured over the element's whole rectangle, not over the shape drawn in it, which
  // may be smaller.
  paint.frame = r;
  // Half the shorter side keeps a circle or ring inside a box that is not square.
  const float radius = std::min(r.width, r.height) / 2;
  UiBatch& batch = painter_.batch();
  switch (image.shape) {
    case ImageShape::Rect:
      return batch.box(r, 0, 0, paint);
    case ImageShape::RoundedRect:
      return batch.box(r, image.cornerRadius * scale, 0, paint);
    case ImageShape::Circle:
      return batch.circle(r.centre(), radius, 0, paint);
    case ImageShape::Ring:
      return batch.circle(r.centre(), radius, std::max(radius * 0.18f, 1.0f), paint);
    case ImageShape::Icon:
      return painter_.icon(image.icon, r, paint);
  }
}

// Bands first, clipped to the box, then the line through every run, thinner and fainter where
// the runs stand closer than the line is wide, the trend over it, and a dot on the marked run.
void UiRenderer::chart(const UiChart& chart, const ScreenRect& r, float scale, float alpha) {
  // Written as a negation so that a NaN bound is turned away as well as an empty or reversed
  // range, which would spoil the division below.
  if (!(chart.high > chart.low)) return;
  const auto y = [&](float v) {
    // Values outside the range are held at the chart's bottom or top edge, so nothing is plotted
    // beyond the box.
    return r.y + std::clamp((v - chart.low) / (chart.high - chart.low), 0.0f, 1.0f) * r.height;
  };
  UiBatch& batch = painter_.batch();
  for (const UiChart::Band& band : chart.bands) {
    // A band may name its ends in either order. One that lies wholly outside the range is clamped
    // to zero height and skipped.
    const float from = y(std::min(band.from, band.to)), to = y(std::max(band.from, band.to));
    if (to > from) batch.box({r.x, from, r.width, to - from}, 0, 0, paintOf(faded(band.colour, alpha)));
  }
  const std::size_t n = chart.values.size();
  if (n == 0) return;
  // A single value has no spacing, and n - 1 would divide by zero; point puts it in the middle
  // instead.
  const float step = n == 1 ? 0 : r.width / static_cast<float>(n - 1);
  const auto point = [&](const std::vector<float>& values, std::size_t k) {
    const float x = n == 1 ? r.x + r.width / 2 : r.x + step * static_cast<float>(k);
    return Vec2{x, y(values[k])};
  };
  const float full = std::max(chart.lineWidth * scale, 1.0f);
  const float width = n == 1 ? full : std::clamp(step * kChartLineShare, 1.0f, full);
  const UiPaint line = paintOf(faded(chart.lineColour, alpha * std::max(width / full, kChartDenseAlpha)));
  for (std::size_t k = 1; k < n; ++k)
    batch.bar(point(chart.values, k - 1), point(chart.values, k), width, line);
  // One value has no segment to draw, so it is shown as a dot.
  if (n == 1) batch.circle(point(chart.values, 0), full, 0, line);
  // The trend shares the values' x positions by index, so it is drawn only when it has exactly one
  // entry for each value.
  if (chart.trend.size() == n) {
    const UiPaint trend = paintOf(faded(chart.trendColour, alpha));
    for (std::size_t k = 1; k < n; ++k)
      batch.bar(point(chart.trend, k - 1), point(chart.trend, k), full, trend);
  }
  // A negative mark means none. The sign is tested before the cast, which would turn -1 into a
  // huge index.
  if (chart.marked >= 0 && static_cast<std::size_t>(chart.marked) < n)
    batch.circle(point(chart.values, static_cast<std::size_t>(chart.marked)), full * 2.5f, 0,
                 paintOf(faded(chart.markColour, alpha)));
}

void UiRenderer::button(const UiButton& button, const ScreenRect& r, float scale, float alpha) {
  // The colour is dimmed, then lit, then faded by the group. A disabled button has a lift of 0, so
  // the mouse does not light it.
  painter_.batch().box(
      r, button.cornerRadius * scale, 0,
      paintOf(faded(lit(dimmed(button.colour, button.interactable), liftOf(button)), alpha)));
  const UiPaint ink = paintOf(faded(dimmed(button.labelColour, button.interactable), alpha));
  const ScreenRect content = inset(r, std::min(r.width, r.height) * 0.15f);
  if (button.icon.empty()) {
    painter_.text(wording(button.label, button.mouseLabel, button.padLabel), content, button.fontSize * scale,
                  true, TextAlign::Centre, ink);
    return;
  }
  // Whether the button has words beside its icon is decided by label alone, before wording picks a
  // variant.
  if (button.label.empty()) {
    painter_.icon(button.icon, content, ink);
    return;
  }
  // The icon takes a square at the left as high as the content, and the words are centred in the
  // width that remains, not in the whole button.
  const float side = content.height;
  painter_.icon(button.icon, {content.x, content.y, side, side}, ink);
  painter_.text(wording(button.label, button.mouseLabel, button.padLabel),
                {content.x + side, content.y, content.width - side, content.height}, button.fontSize * scale,
                true, TextAlign::Centre, ink);
}

void UiRenderer::toggle(const UiToggle& toggle, const ScreenRect& r, float scale, float alpha) {
  const ScreenRect box = toggleBox(r);
  const float side = box.width;
  const Rgba colour = dimmed(toggle.colour, toggle.interactable);
  UiBatch& batch = painter_.batch();
  // Issued first so that it lies under the box; the negative inset makes it reach 12% of the side
  // beyond each edge.
  if (toggle.hovered && toggle.interactable)
    batch.box(inset(box, -side * 0.12f), side * 0.26f, 0, paintOf(faded(kHover, alpha)));
  batch.box(box, side * 0.2f, std::max(side * 0.08f, 1.0f), paintOf(faded(colour, alpha)));
  if (toggle.isOn()) {
    // The inset equals the outline's width, so the fill starts where the outline ends: a box 50
    // wide has a 4 pixel outline and a 42 pixel fill.
    batch.box(inset(box, side * 0.08f), side * 0.14f, 0,
              paintOf(faded(dimmed(kAccent, toggle.interactable), alpha)));
    painter_.icon("check", inset(box, side * 0.12f), paintOf(faded(colour, alpha)));
  }
  painter_.text(toggle.label, toggleWordBox(r), toggleWordSize(painter_.font(false), toggle, r, scale), false,
                TextAlign::Left, paintOf(faded(colour, alpha)));
}

// A row of its choices, left to right in equal widths, the selected one lit.
void UiRenderer::dropdown(const UiDropdown& dropdown, const ScreenRect& r, float scale, float alpha) {
  if (dropdown.options.empty()) return;
  const ChoiceCells cells = choiceCells(dropdown, r, scale);
  // One size serves the whole row and is worked out in the bold face, the one the selected word is
  // drawn in.
  const float size = choiceWordSize(painter_.font(true), dropdown, r, scale);
  for (std::size_t i = 0; i < dropdown.options.size(); ++i) {
    // Half the gap goes on each side of a cell. With cells 100 wide and a gap of 10 in a row at x
    // = 0, the first runs from 5 to 95 and the second starts at 105.
    const ScreenRect cell{r.x + i * cells.width + cells.gap / 2, r.y, std::max(cells.width - cells.gap, 0.0f),
                          r.height};
    const bool selected = static_cast<int>(i) == dropdown.value();
    // The selected choice is not lit, as it already has the accent colour.
    const float lift =
        dropdown.hoveredChoice == static_cast<int>(i) && dropdown.interactable && !selected ? 0.1f : 0;
    const Rgba back = dimmed(selected ? kAccent : lit(kChoice, lift), dropdown.interactable);
    painter_.batch().box(cell, std::min(cell.height * 0.25f, 14 * scale), 0, paintOf(faded(back, alpha)));
    const Rgba ink = dimmed(selected ? Rgba{1, 1, 1, 1} : Rgba{0.8f, 0.8f, 0.85f, 1}, dropdown.interactable);
    painter_.text(dropdown.options[i], inset(cell, cells.margin), size, selected, TextAlign::Centre,
                  paintOf(faded(ink, alpha)));
  }
}

}  // namespace cueless
