/*
 * Works out the sizes and places of a control's words from the font's measured widths. Text is
 * measured through lineWidth, at the whole pixel size drawnPixels gives. fittedSize scales a text
 * down by its widest line, and the toggle and choice functions call it with the room their layout
 * leaves.
 */
#include "engine/render/TextFit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"

namespace cueless {

namespace {
constexpr float kToggleBoxShare = 0.8f;   // of the toggle's height
constexpr float kToggleWordFrom = 1.35f;  // the word's left edge, in box sides from the toggle's left
constexpr float kChoiceGapShare = 0.04f;  // of a cell's width, at most kChoiceGap
constexpr float kChoiceGap = 6;           // reference pixels
constexpr float kChoiceMargin = 0.1f;     // of the row's height
}  // namespace

int drawnPixels(float size) {
  return std::clamp(static_cast<int>(std::lround(size)), GlyphAtlas::kMinPixels, GlyphAtlas::kMaxPixels);
}

float lineWidth(const Font& font, std::string_view utf8, float pixelSize) {
  return font.width(utf8, static_cast<float>(drawnPixels(pixelSize)));
}

float fittedSize(const Font& font, std::string_view utf8, float pixelSize, float width) {
  float widest = 0;
  forEachLine(utf8, [&](std::string_view l) { widest = std::max(widest, lineWidth(font, l, pixelSize)); });
  // A widest line of 200 in a width of 150 takes size 20 down to 15; text that fits is never
  // enlarged.
  return widest > width && widest > 0 ? pixelSize * width / widest : pixelSize;
}

ScreenRect toggleBox(const ScreenRect& r) {
  const float side = r.height * kToggleBoxShare;
  return {r.x, r.y + (r.height - side) / 2, side, side};
}

ScreenRect toggleWordBox(const ScreenRect& r) {
  // For a toggle 40 high the box is 32 and the word starts 43.2 from the left.
  const float from = toggleBox(r).width * kToggleWordFrom;
  return {r.x + from, r.y, std::max(r.width - from, 0.0f), r.height};
}

float toggleWordSize(const Font& regular, const UiToggle& toggle, const ScreenRect& r, float scale) {
  return fittedSize(regular, toggle.label, toggle.fontSize * scale, toggleWordBox(r).width);
}

ChoiceCells choiceCells(const UiDropdown& dropdown, const ScreenRect& r, float scale) {
  const float width = dropdown.options.empty() ? r.width : r.width / dropdown.options.size();
  // At scale 1 a cell 100 wide has a gap of 4, and from 150 up the gap stays 6.
  return {width, std::min(width * kChoiceGapShare, kChoiceGap * scale), r.height * kChoiceMargin};
}

float choiceWordSize(const Font& bold, const UiDropdown& dropdown, const ScreenRect& r, float scale) {
  const ChoiceCells cells = choiceCells(dropdown, r, scale);
  const float room = std::max(cells.width - cells.gap - 2 * cells.margin, 0.0f);
  float size = dropdown.fontSize * scale;
  // size carries over from option to option, so each can only lower it.
  for (const std::string& option : dropdown.options)
    size = std::min(size, fittedSize(bold, option, size, room));
  return size;
}

}  // namespace cueless
