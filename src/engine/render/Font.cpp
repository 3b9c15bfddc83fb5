/*
 * Holds a font file's bytes and turns UTF-8 text into pixel measures and glyph coverage through
 * stb_truetype. Its metrics come in font units, which scale() brings to the pixel size asked.
 * Nothing is cached: each glyph() call rasterises again.
 */
#include "engine/render/Font.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include "stb_truetype.h"

namespace cueless {

struct Font::Face {
  stbtt_fontinfo info;
};

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

// Read in one go at the file's size: grown a byte at a time, the buffer would hold up to
// twice the face.
std::vector<unsigned char> readFile(const std::string& path) {
  // Opened at its end, so that tellg gives the size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error("cannot read font " + path);
  const std::streamoff size = in.tellg();
  std::vector<unsigned char> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    throw std::runtime_error("cannot read font " + path);
  return bytes;
}

}  // namespace

// The first byte's high bits tell how many bytes follow, and each of those adds six bits: E2 82 AC
// starts as 2, becomes 0x82, then 0x20AC. The caller must keep i below the text's size.
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || i + extra >= s.size()) {
    // Steps one byte even when the lead byte promised more, so a good character after it is still
    // read: E2 41 gives U+FFFD, then 'A'.
    ++i;
    return 0xFFFD;
  }
  char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

// The face keeps pointing into data_, so those bytes must neither move nor go while it is in use.
Font::Font(const std::string& path) : data_(readFile(path)), face_(std::make_unique<Face>()) {
  const int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&face_->info, data_.data(), offset))
    throw std::runtime_error("not a usable TrueType font: " + path);
}

// Defined here because unique_ptr can delete a Face only where the type is complete.
Font::~Font() = default;

std::unique_ptr<Font> Font::dejaVuSans(bool bold) {
  const std::string path = std::string(kFontFolder) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
  if (!std::filesystem::exists(path))
    throw std::runtime_error("font " + path + " is missing: install the fonts-dejavu-core package");
  return std::make_unique<Font>(path);
}

// The size is the em's, not ascent to descent: with 2048 units to the em, size 16 gives 1/128, so
// an advance of 1024 units is 8 pixels.
float Font::scale(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&face_->info, pixelSize); }

FontMetrics Font::metrics(float pixelSize) const {
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
  const float s = scale(pixelSize);
  return {ascent * s, descent * s, gap * s};
}

GlyphBitmap Font::glyph(char32_t codepoint, float pixelSize) const {
  GlyphBitmap g;
  const float s = scale(pixelSize);
  // A codepoint the font lacks gives index 0, its missing-glyph shape.
  const int index = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face_->info, index, &advance, &bearing);
  g.advance = advance * s;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&face_->info, index, s, s, &x0, &y0, &x1, &y1);
  g.left = x0;
  g.top = y0;
  g.width = x1 - x0;
  g.height = y1 - y0;
  // A space has no outline: it returns its advance with no coverage.
  if (g.width <= 0 || g.height <= 0) {
    g.width = g.height = 0;
    return g;
  }
  g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
  stbtt_MakeGlyphBitmap(&face_->info, g.coverage.data(), g.width, g.height, g.width, s, s, index);
  return g;
}

float Font::kerning(char32_t left, char32_t right, float pixelSize) const {
  return stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left), static_cast<int>(right)) *
         scale(pixelSize);
}

float Font::width(std::string_view utf8, float pixelSize) const {
  const float s = scale(pixelSize);
  float w = 0;
  // The last codepoint has no next, so kerning is added only between pairs; empty text gives 0.
  forEachCodepoint(utf8, [&](char32_t c, std::optional<char32_t> next) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face_->info, static_cast<int>(c), &advance, &bearing);
    w += advance * s;
    if (next) w += kerning(c, *next, pixelSize);
  });
  return w;
}

}  // namespace cueless
