#pragma once
// The sizes the UI's words are drawn at: glyphs are rasterised at whole
// pixels, and a control's words shrink where they would not fit. No GL, so a
// check of a screen's type reads the very sizes the renderer draws.
#include <cstddef>
#include <string_view>

#include "core/Ui.h"

namespace cueless {

class Font;

// The whole pixel size that text of `size` pixels is rasterised at.
int drawnPixels(float size);

// Calls each(line) for the text's lines ('\n' breaks), read where they lie.
template <class Each>
void forEachLine(std::string_view text, Each each) {
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n') continue;
    each(text.substr(start, i - start));
    start = i + 1;
  }
}

// The width of one line at `pixelSize`, as drawn.
float lineWidth(const Font& font, std::string_view utf8, float pixelSize);
// The size, no larger than pixelSize, at which the widest line fits in width.
float fittedSize(const Font& font, std::string_view utf8, float pixelSize, float width);

// Where a toggle draws its box (at its left, 0.8 of its height) and its word right of it.
ScreenRect toggleBox(const ScreenRect& toggle);
ScreenRect toggleWordBox(const ScreenRect& toggle);
// The size a toggle's word is drawn at (the regular face), shrunk to fit its place.
float toggleWordSize(const Font& regular, const UiToggle& toggle, const ScreenRect& r, float scale);

// A row of choices: equal cells left to right, a gap between them and each word a margin inside.
struct ChoiceCells {
  float width = 0, gap = 0, margin = 0;
};
ChoiceCells choiceCells(const UiDropdown& dropdown, const ScreenRect& r, float scale);
// The one size every choice of the row is drawn at: a long choice that would
// not fit its cell (measured in the bold face, as the selected one is drawn)
// shrinks the row's type rather than its own alone.
float choiceWordSize(const Font& bold, const UiDropdown& dropdown, const ScreenRect& r, float scale);

}  // namespace cueless
