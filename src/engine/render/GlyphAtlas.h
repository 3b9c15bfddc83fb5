#pragma once
// Glyphs rasterised at the exact pixel size they are drawn at, packed on
// shelves into one texture so that all UI text batches into one draw. Only
// the driver holds the atlas's pixels: a new glyph waits here until the next
// bind() uploads it.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace cueless {

class Font;

struct AtlasGlyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 is the bitmap's top row
  int width = 0, height = 0;
  int left = 0, top = 0;  // from the pen, y down
  float advance = 0;
};

class GlyphAtlas {
 public:
  static constexpr int kSize = 1024;
  static constexpr int kMinPixels = 4;
  static constexpr int kMaxPixels = 200;

  GlyphAtlas();  // loads DejaVu Sans, regular and bold
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Null when the atlas is full: draw what was batched, clear() and ask again.
  const AtlasGlyph* glyph(char32_t codepoint, int pixelSize, bool bold);
  void clear();
  // Uploads new glyphs and binds the texture to the active unit.
  void bind();
  const Font& font(bool bold) const { return bold ? *bold_ : *regular_; }

 private:
  // A glyph's coverage with its padding, on its way to the texture.
  struct Pending {
    int x = 0, y = 0, width = 0, height = 0;
    std::size_t offset = 0;  // into pendingPixels_
  };
  bool place(int width, int height, int& x, int& y);
  void blank();
  std::unique_ptr<Font> regular_, bold_;
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
  std::vector<Pending> pending_;
  std::vector<std::uint8_t> pendingPixels_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  bool blankFirst_ = false;  // cleared: the texture's old glyphs go before the pending ones land
  GLuint texture_ = 0;
};

}  // namespace cueless
