/*
 * Turns a character, size and weight into texture coordinates, rasterising on the first request
 * and finding later ones in a map. Pixels of new glyphs gather in one CPU-side buffer, which
 * bind() empties into the texture, so a batch asks for all its glyphs first, then binds, then
 * draws. Clearing forgets the glyphs at once but leaves the texture's contents alone until the
 * next bind().
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>

#include "engine/render/Font.h"

namespace cueless {

namespace {

constexpr int kPadding = 1;  // keeps bilinear taps inside each glyph

// The weight takes bit 0, the size bits 1 to 15 and the codepoint the bits from 16 up. Bold 'A'
// (65) at 16 pixels gives 4259840 + 32 + 1 = 4259873.
std::uint64_t keyOf(char32_t codepoint, int pixelSize, bool bold) {
  return (static_cast<std::uint64_t>(codepoint) << 16) | (static_cast<std::uint64_t>(pixelSize) << 1) |
         (bold ? 1u : 0u);
}

}  // namespace

GlyphAtlas::GlyphAtlas() : regular_(Font::dejaVuSans(false)), bold_(Font::dejaVuSans(true)) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  blank();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlyphAtlas::~GlyphAtlas() { glDeleteTextures(1, &texture_); }

const AtlasGlyph* GlyphAtlas::glyph(char32_t codepoint, int pixelSize, bool bold) {
  // Clamped before the key is made, so a request for 300 pixels shares the entry for 200.
  pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
  const std::uint64_t key = keyOf(codepoint, pixelSize, bold);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  const GlyphBitmap bitmap = font(bold).glyph(codepoint, static_cast<float>(pixelSize));
  int x = 0, y = 0;
  if (!place(bitmap.width + kPadding, bitmap.height + kPadding, x, y)) return nullptr;
  // The padding goes up with the glyph: a cleared atlas's old glyphs may lie under it.
  const Pending upload{x, y, bitmap.width + kPadding, bitmap.height + kPadding, pendingPixels_.size()};
  // New bytes start at zero and the loop copies only the bitmap's own rows, which leaves the last
  // column and row as padding. A 10 by 12 glyph takes 11 * 13 = 143 bytes.
  pendingPixels_.resize(upload.offset + static_cast<std::size_t>(upload.width) * upload.height, 0);
  for (int row = 0; row < bitmap.height; ++row)
    std::copy_n(&bitmap.coverage[static_cast<std::size_t>(row) * bitmap.width], bitmap.width,
                &pendingPixels_[upload.offset + static_cast<std::size_t>(row) * upload.width]);
  pending_.push_back(upload);
  AtlasGlyph g;
  g.u0 = static_cast<float>(x) / kSize;
  g.v0 = static_cast<float>(y) / kSize;
  g.u1 = static_cast<float>(x + bitmap.width) / kSize;
  g.v1 = static_cast<float>(y + bitmap.height) / kSize;
  g.width = bitmap.width;
  g.height = bitmap.height;
  g.left = bitmap.left;
  g.top = bitmap.top;
  g.advance = bitmap.advance;
  // An unordered_map keeps its elements in place as it grows, so the pointer holds until clear().
  return &glyphs_.emplace(key, g).first->second;
}

bool GlyphAtlas::place(int width, int height, int& x, int& y) {
  if (width > kSize || height > kSize) return false;
  // The row is full: the next shelf starts below the tallest glyph of this one.
  if (shelfX_ + width > kSize) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + height > kSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += width;
  shelfHeight_ = std::max(shelfHeight_, height);
  return true;
}

void GlyphAtlas::clear() {
  glyphs_.clear();
  pending_.clear();
  pendingPixels_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  blankFirst_ = true;
}

// Zero coverage over the whole texture (bound), so that bilinear taps at a glyph's edge read none.
void GlyphAtlas::blank() {
  const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(kSize) * kSize, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSize, kSize, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
}

void GlyphAtlas::bind() {
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Must precede the uploads, or it would wipe the glyphs just sent.
  if (blankFirst_) blank();
  blankFirst_ = false;
  if (pending_.empty()) return;
  // Rows are tightly packed bytes; the default alignment of 4 would skew an 11-pixel-wide glyph.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (const Pending& p : pending_)
    glTexSubImage2D(GL_TEXTURE_2D, 0, p.x, p.y, p.width, p.height, GL_RED, GL_UNSIGNED_BYTE,
                    &pendingPixels_[p.offset]);
  pending_.clear();
  // Its room goes too: a screen of large new text would otherwise stay held here.
  std::vector<std::uint8_t>().swap(pendingPixels_);
}

}  // namespace cueless
