#pragma once
// One TrueType face rasterised with stb_truetype at the pixel size it is drawn
// at, so text stays crisp at any scale.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cueless {

struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0, top = 0;               // offset of the bitmap's top-left from the pen, y down
  float advance = 0;                   // pixels
  std::vector<std::uint8_t> coverage;  // width * height, rows top-down
};

struct FontMetrics {
  float ascent = 0, descent = 0, lineGap = 0;  // pixels; descent is negative
};

class Font {
 public:
  explicit Font(const std::string& path);  // throws when the file cannot be read
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The regular and bold DejaVu Sans faces; throws saying which package to install.
  static std::unique_ptr<Font> dejaVuSans(bool bold);

  FontMetrics metrics(float pixelSize) const;
  GlyphBitmap glyph(char32_t codepoint, float pixelSize) const;
  float kerning(char32_t left, char32_t right, float pixelSize) const;
  float width(std::string_view utf8, float pixelSize) const;

 private:
  struct Face;
  float scale(float pixelSize) const;
  std::vector<unsigned char> data_;
  std::unique_ptr<Face> face_;
};

// Decodes UTF-8, replacing malformed bytes with U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace cueless
