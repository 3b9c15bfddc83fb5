#pragma once
// One TrueType face rasterised with stb_truetype at the pixel size it is drawn
// at, so text stays crisp at any scale.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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

// Reads the UTF-8 codepoint at `at` and steps past it; a malformed byte reads as U+FFFD.
char32_t decodeUtf8(std::string_view text, std::size_t& at);

// Calls each(codepoint, next) along UTF-8 text, `next` the codepoint after it for kerning (none
// after the last): the text is read where it lies, so a frame's labels make no strings.
template <class Each>
void forEachCodepoint(std::string_view utf8, Each each) {
  if (utf8.empty()) return;
  std::size_t at = 0;
  char32_t current = decodeUtf8(utf8, at);
  while (at < utf8.size()) {
    const char32_t next = decodeUtf8(utf8, at);
    each(current, std::optional<char32_t>(next));
    current = next;
  }
  each(current, std::optional<char32_t>());
}

}  // namespace cueless
