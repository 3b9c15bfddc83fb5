/*
 * Builds named UI elements under a parent object and gives them the shared look. The rectangle
 * helpers turn an anchor, an offset and a size into a UiRect; the element helpers pass that to
 * element<T>, which creates the object, then fill in text, colours and callbacks. Larger pieces
 * are made of smaller ones: a screen is a dimming panel holding a card, and a card is a panel
 * holding a title label. No state is kept here between calls.
 */
#include "content/ui/UiKit.h"

namespace cueless::ui {

namespace {
constexpr float kTitleBand = 130;  // a screen's title, measured from its top edge
constexpr float kHudEdge = 32;     // the HUD's distance from the screen's edges
constexpr float kSideDrop = -60;   // the side place's centre below the screen's middle
// The upright place's centre above the screen's foot: a card of kSideCard's
// height clears the joystick's top (490 up) by 20, and on a 9:16 phone the
// player's ball by as much.
constexpr float kUprightMiddle = 780;
}  // namespace

// The pivot equals the anchor, so the offset runs to the element's own matching edge: with anchor
// {0.5, 1}, y = -40 puts its top edge 40 below the parent's top.
UiRect at(Vec2 anchor, Vec2 position, Vec2 size) {
  UiRect r;
  r.anchorMin = r.anchorMax = r.pivot = anchor;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return r;
}

UiRect fill(float margin) {
  UiRect r;
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  // With the anchors at opposite corners, the size is relative to the parent's: a margin of 10
  // gives -20 each way.
  r.sizeDelta = {-2 * margin, -2 * margin};
  return r;
}

UiRect sidePlace(Vec2 size, float fromEdge) {
  // Half the width difference keeps narrower cards on the same centre line: 620 wide sits 32 from
  // the edge, 500 wide 92, and both centres are 342 in.
  return at({1, 0.5f}, {-(kHudEdge + fromEdge + (kSideCard.x - size.x) / 2), kSideDrop}, size);
}

UiRect uprightPlace(Vec2 size, float raise) {
  // The pivot is the bottom edge, so half the height comes off: a card 400 high starts at 580 and
  // centres on 780.
  return at({0.5f, 0}, {0, kUprightMiddle + raise - size.y / 2}, size);
}

UiPanel& panel(Scene& scene, const std::string& name, SceneObject& parent, const UiRect& rect, Rgba colour,
               float cornerRadius) {
  UiPanel& p = element<UiPanel>(scene, name, parent, rect);
  p.colour = colour;
  p.cornerRadius = cornerRadius;
  return p;
}

TextLabel& label(Scene& scene, const std::string& name, SceneObject& parent, const UiRect& rect,
                 const std::string& text, float fontSize, bool bold, TextAlign align, Rgba colour) {
  TextLabel& t = element<TextLabel>(scene, name, parent, rect);
  t.text = text;
  t.fontSize = fontSize;
  t.bold = bold;
  t.align = align;
  t.colour = colour;
  return t;
}

UiButton& button(Scene& scene, const std::string& name, SceneObject& parent, const UiRect& rect,
                 const std::string& text, std::function<void()> onClick, Rgba colour) {
  UiButton& b = element<UiButton>(scene, name, parent, rect);
  b.label = text;
  b.fontSize = style::kButtonTextSize;
  b.colour = colour;
  b.cornerRadius = style::kButtonRadius;
  b.onClick = std::move(onClick);
  return b;
}

UiButton& iconButton(Scene& scene, const std::string& name, SceneObject& parent, const UiRect& rect,
                     const std::string& icon, std::function<void()> onClick) {
  UiButton& b = button(scene, name, parent, rect, "", std::move(onClick), style::kHudPill);
  b.icon = icon;
  // Replaces the radius button() set: half the height rounds the ends fully, so a square rect
  // becomes a circle.
  b.cornerRadius = rect.sizeDelta.y / 2;
  return b;
}

UiDropdown& dropdown(Scene& scene, const std::string& name, SceneObject& parent, const UiRect& rect,
                     std::vector<std::string> options, std::function<void()> onChange) {
  UiDropdown& d = element<UiDropdown>(scene, name, parent, rect);
  d.options = std::move(options);
  d.fontSize = style::kChoiceTextSize;
  // The chosen index is dropped, so onChange has to read the choice from elsewhere. It must hold a
  // function, since calling an empty one throws.
  d.onValueChanged = [onChange = std::move(onChange)](int) { onChange(); };
  return d;
}

UiPanel& card(Scene& scene, const std::string& name, SceneObject& parent, Vec2 position, Vec2 size,
              const std::string& title) {
  UiPanel& c = panel(scene, name, parent, centred(position, size), style::kScreen);
  // Starting 40 down and 90 high, the title ends at the 130 band, with 40 free on either side.
  label(scene, name + "Title", c.object(), at({0.5f, 1}, {0, -40}, {size.x - 80, kTitleBand - 40}), title,
        style::kTitleSize, true);
  return c;
}

Screen screen(Scene& scene, const std::string& name, SceneObject& parent, Vec2 position, Vec2 size,
              const std::string& title) {
  // Radius 0 keeps the dimming square, so it reaches into the corners.
  UiPanel& dim = panel(scene, name, parent, fill(), style::kScrim, 0);
  dim.modal = true;
  return {&dim, &card(scene, name + "Card", dim.object(), position, size, title).object()};
}

void buttonColumn(Scene& scene, SceneObject& parent, float top, float width,
                  const std::vector<ButtonDesc>& buttons) {
  float y = -top;
  for (const ButtonDesc& b : buttons) {
    button(scene, b.name, parent, at({0.5f, 1}, {0, y}, {width, style::kButtonHeight}), b.text, b.onClick,
           b.colour);
    // Steps by 104 + 24 = 128: a top of 160 gives -160, -288, -416.
    y -= style::kButtonHeight + style::kGap;
  }
}

void controlRows(Scene& scene, SceneObject& card, const std::string& prefix, float top, float width,
                 const std::vector<ControlRow>& rows) {
  constexpr float kRowHeight = 104, kRowStep = 118, kHowAt = 360;
  int k = 0;
  for (const ControlRow& r : rows) {
    const std::string name = prefix + std::to_string(k++);
    UiPanel& row = panel(scene, name, card, at({0.5f, 1}, {0, -top}, {width, kRowHeight}), style::kCard, 20);
    label(scene, name + "Action", row.object(), at({0, 0.5f}, {30, 0}, {320, kRowHeight}), r.action,
          style::kBodySize, true, TextAlign::Left, style::kGold);
    // Starts 10 past the action's end at 350 and stops 30 short of the row's right edge, so
    // `width` must exceed 390.
    TextLabel& how = label(scene, name + "How", row.object(),
                           at({0, 0.5f}, {kHowAt, 0}, {width - kHowAt - 30, kRowHeight}), r.how,
                           style::kBodySize, false, TextAlign::Left);
    how.mouseText = r.mouseHow;
    how.padText = r.padHow;
    // `top` is a by-value copy serving as the running offset; a step of 118 leaves 14 between
    // rows.
    top += kRowStep;
  }
}

}  // namespace cueless::ui
