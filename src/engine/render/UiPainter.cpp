/*
 * Lays out UTF-8 text as glyph quads and hands them, with icons, to the one batcher, which shares
 * the glyph atlas. A block of text is split into lines, each placed by its measured width, and a
 * pen then walks the line codepoint by codepoint. When the atlas runs full in mid-text the batch
 * is flushed early, so one string can cost more than one draw call. Shapes only gather between
 * begin and flush.
 */
#include "engine/render/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/TextFit.h"
#include "engine/render/UiIcons.h"

namespace cueless {

namespace {

std::size_t lineCount(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

}  // namespace

UiPainter::UiPainter() = default;

void UiPainter::begin(Vec2 screenSize) { batch_.begin(screenSize); }

void UiPainter::flush() { drawCalls_ += batch_.flush(); }

void UiPainter::resetCounters() {
  drawCalls_ = 0;
  batch_.resetCounters();
}

void UiPainter::icon(const std::string& name, const ScreenRect& box, const UiPaint& paint) {
  drawIcon(batch_, name, box, paint);
}

float UiPainter::textWidth(std::string_view utf8, float pixelSize, bool bold) const {
  return lineWidth(atlas_.font(bold), utf8, pixelSize);
}

float UiPainter::fitted(std::string_view utf8, float pixelSize, bool bold, float width) const {
  return fittedSize(atlas_.font(bold), utf8, pixelSize, width);
}

// A null is taken to mean a full atlas: it is emptied and the glyph asked for once more. A second
// null goes back to line, which skips the codepoint without moving the pen.
const AtlasGlyph* UiPainter::glyph(char32_t codepoint, int pixels, bool bold) {
  if (const AtlasGlyph* g = atlas_.glyph(codepoint, pixels, bold)) return g;
  flush();  // the batched text still points into the full atlas
  atlas_.clear();
  return atlas_.glyph(codepoint, pixels, bold);
}

void UiPainter::text(std::string_view utf8, const ScreenRect& box, float pixelSize, bool bold,
                     TextAlign align, const UiPaint& paint) {
  if (utf8.empty() || paint.colour.a <= 0 || pixelSize < 1) return;
  const int pixels = drawnPixels(pixelSize);
  const FontMetrics m = atlas_.font(bold).metrics(static_cast<float>(pixels));
  const float lineHeight = m.ascent - m.descent + m.lineGap;
  // The last line has no gap under it. With ascent 15, descent -4 and gap 1 a line is 20 high and
  // two lines are 39; in a box 60 high at y = 0 the first baseline is 30 + 19.5 - 15 = 34.5.
  const float blockHeight = lineHeight * lineCount(utf8) - m.lineGap;
  float baseline = box.y + box.height / 2 + blockHeight / 2 - m.ascent;
  forEachLine(utf8, [&](std::string_view l) {
    const float width = textWidth(l, pixelSize, bold);
    float x = box.x;
    if (align == TextAlign::Centre) x = box.x + (box.width - width) / 2;
    if (align == TextAlign::Right) x = box.x + box.width - width;
    // Only the drawn baseline is rounded; the running one keeps its fraction, so rounding does not
    // add up over many lines.
    line(l, x, std::round(baseline), pixels, bold, paint);
    baseline -= lineHeight;
  });
}

void UiPainter::line(std::string_view utf8, float x, float baseline, int pixels, bool bold,
                     const UiPaint& paint) {
  const Font& font = atlas_.font(bold);
  float pen = x;
  forEachCodepoint(utf8, [&](char32_t c, std::optional<char32_t> next) {
    const AtlasGlyph* g = glyph(c, pixels, bold);
    if (!g) return;
    // A glyph without a bitmap, such as a space, draws nothing but still advances the pen.
    if (g->width > 0) {
      // Whole pixels keep the glyph's bitmap one texel per pixel: crisp.
      const float left = std::round(pen) + g->left;
      const float top = baseline - g->top;
      batch_.glyph({left, top - g->height, static_cast<float>(g->width), static_cast<float>(g->height)},
                   g->u0, g->v0, g->u1, g->v1, paint);
    }
    pen += g->advance;
    if (next) pen += font.kerning(c, *next, static_cast<float>(pixels));
  });
}

}  // namespace cueless
