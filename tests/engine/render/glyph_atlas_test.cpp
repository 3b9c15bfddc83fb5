/*
 * Compares the atlas's texture, read back from the driver, with the bitmaps the font makes, and
 * looks for coverage left outside the glyphs' rectangles. The tests add glyphs first and read the
 * texture afterwards, once after a few glyphs and once after the atlas has been filled and
 * cleared. They need a GL context and are skipped without one.
 */
#include "engine/render/GlyphAtlas.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/Font.h"
#include "fixtures/HiddenGlWindow.h"

namespace cueless::testing {
namespace {

// The atlas's texture as the driver holds it, rows from the top.
std::vector<std::uint8_t> texels(GlyphAtlas& atlas) {
  atlas.bind();
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(GlyphAtlas::kSize) * GlyphAtlas::kSize);
  // Rows are packed without padding, to match a buffer of exactly one byte per texel.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

struct Place {
  int x = 0, y = 0;
};
// Turns texture fractions back into whole texels. Adding a half rounds to the nearest: a product
// of 36.9999 would otherwise be cut to 36.
Place placeOf(const AtlasGlyph& g) {
  return {static_cast<int>(g.u0 * GlyphAtlas::kSize + 0.5f),
          static_cast<int>(g.v0 * GlyphAtlas::kSize + 0.5f)};
}

// Every texel outside the glyphs' rectangles holds no coverage.
int strayTexels(const std::vector<std::uint8_t>& pixels, const std::vector<const AtlasGlyph*>& glyphs) {
  int stray = 0;
  for (int y = 0; y < GlyphAtlas::kSize; ++y)
    for (int x = 0; x < GlyphAtlas::kSize; ++x) {
      bool inside = false;
      for (const AtlasGlyph* g : glyphs) {
        const Place p = placeOf(*g);
        // The right and bottom edges are excluded: a glyph at x 10 with width 3 covers 10, 11 and
        // 12.
        inside = inside || (x >= p.x && x < p.x + g->width && y >= p.y && y < p.y + g->height);
      }
      if (!inside && pixels[static_cast<std::size_t>(y) * GlyphAtlas::kSize + x] != 0) ++stray;
    }
  return stray;
}

class GlyphAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!window_.ok()) GTEST_SKIP() << "no GL display: " << window_.error();
  }
  // Built before the test's body and destroyed after it, so the context outlives the atlas local
  // to the test.
  HiddenGlWindow window_;
};

TEST_F(GlyphAtlasTest, EachGlyphReachesTheTextureWithItsCoverageAndNothingAround) {
  GlyphAtlas atlas;
  struct Case {
    char32_t codepoint;
    int pixels;
    bool bold;
  };
  const Case cases[] = {{U'A', 40, false}, {U'g', 17, true}, {U'8', 120, true}, {U'\u00e9', 9, false}};
  std::vector<const AtlasGlyph*> placed;
  for (const Case& c : cases) placed.push_back(atlas.glyph(c.codepoint, c.pixels, c.bold));
  const std::vector<std::uint8_t> pixels = texels(atlas);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    ASSERT_NE(placed[i], nullptr);
    // The same glyph made directly by the font is the reference for the texels.
    const GlyphBitmap bitmap = atlas.font(cases[i].bold).glyph(cases[i].codepoint, cases[i].pixels);
    ASSERT_EQ(placed[i]->width, bitmap.width);
    const Place p = placeOf(*placed[i]);
    int wrong = 0;
    for (int y = 0; y < bitmap.height; ++y)
      for (int x = 0; x < bitmap.width; ++x)
        wrong += pixels[static_cast<std::size_t>(p.y + y) * GlyphAtlas::kSize + p.x + x] !=
                 bitmap.coverage[static_cast<std::size_t>(y) * bitmap.width + x];
    EXPECT_EQ(wrong, 0) << "glyph " << i;
  }
  EXPECT_EQ(strayTexels(pixels, placed), 0);
}

// Once full, the atlas starts again: the glyphs drawn before must not show at the new ones' edges.
TEST_F(GlyphAtlasTest, AClearedAtlasHoldsOnlyTheGlyphsDrawnSince) {
  GlyphAtlas atlas;
  // The size drops by one after every 26 letters, so no pair of letter and size repeats and each
  // call needs new room. The limit of 1000 ends the loop if the atlas never refuses.
  int drawn = 0;  // large capitals, each a size of its own, until the atlas has no room
  while (drawn < 1000 && atlas.glyph(U'A' + drawn % 26, GlyphAtlas::kMaxPixels - drawn / 26, true)) ++drawn;
  // More than ten shows that the atlas really filled, and fewer than 1000 that it ran out of room.
  ASSERT_GT(drawn, 10);
  ASSERT_LT(drawn, 1000);
  texels(atlas);  // the full atlas reaches the driver
  atlas.clear();
  // Two small glyphs cover little of the texture, so remains of the large capitals would show up
  // as stray texels.
  const std::vector<const AtlasGlyph*> placed{atlas.glyph(U'.', 30, false), atlas.glyph(U'i', 12, false)};
  ASSERT_NE(placed[0], nullptr);
  ASSERT_NE(placed[1], nullptr);
  EXPECT_EQ(strayTexels(texels(atlas), placed), 0);
}

}  // namespace
}  // namespace cueless::testing
