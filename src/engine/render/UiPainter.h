#pragma once
// Draws UI shapes, icons and text through the one batcher; text is laid out
// here from glyphs rasterised at the size they are drawn at.
#include <memory>
#include <string>
#include <string_view>

#include "core/Ui.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/UiBatch.h"

namespace cueless {

class UiPainter {
 public:
  UiPainter();  // throws when DejaVu Sans is not installed
  UiBatch& batch() { return batch_; }
  void begin(Vec2 screenSize);
  void flush();

  // Lines of text ('\n' breaks) centred vertically in the box.
  void text(std::string_view utf8, const ScreenRect& box, float pixelSize, bool bold, TextAlign align,
            const UiPaint& paint);
  float textWidth(std::string_view utf8, float pixelSize, bool bold) const;
  // The size, no larger than pixelSize, at which the widest line fits in width.
  float fitted(std::string_view utf8, float pixelSize, bool bold, float width) const;
  const Font& font(bool bold) const { return atlas_.font(bold); }
  void icon(const std::string& name, const ScreenRect& box, const UiPaint& paint);

  int drawCalls() const { return drawCalls_; }
  long long triangles() const { return batch_.trianglesDrawn(); }
  void resetCounters();

 private:
  void line(std::string_view utf8, float x, float baseline, int pixels, bool bold, const UiPaint& paint);
  const AtlasGlyph* glyph(char32_t codepoint, int pixels, bool bold);
  GlyphAtlas atlas_;
  UiBatch batch_{atlas_};
  int drawCalls_ = 0;
};

}  // namespace cueless
