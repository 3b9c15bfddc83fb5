/*
 * Checks the images the painter makes on the CPU, with no GL window. In each texel red says how
 * far the surface's colour is taken, green how bright it is and blue how much ink lies on it, so
 * one image serves any colour. The tests sample ball images at known places, scan plain materials
 * whole and work small mipmaps out by hand.
 */
#include "engine/render/TexturePainter.h"

#include <gtest/gtest.h>

#include "engine/render/Font.h"

namespace cueless {
namespace {

struct Texel {
  int tint, brightness, ink;
};

Texel at(const TextureImage& image, float u, float v) {
  // A coordinate of 1 would land one past the last texel, so it is held to the edge.
  const int x = std::min(static_cast<int>(u * image.width), image.width - 1);
  const int y = std::min(static_cast<int>(v * image.height), image.height - 1);
  const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2]};
}

// Counts samples, not texels. The steps are equal in angle, since u goes round 360° and v only
// 180°: both are 0.72°.
int inkAround(const TextureImage& image, float u, float v, float radius) {
  int ink = 0;
  for (float du = -radius; du <= radius; du += 0.002f)
    for (float dv = -radius; dv <= radius; dv += 0.004f) ink += at(image, u + du, v + dv).ink > 128;
  return ink;
}

TEST(TexturePainter, BallsCarryColourDiscsAndNumbersWhereTheSphereExpectsThem) {
  const auto font = Font::dejaVuSans(true);
  const TexturePainter painter(*font);
  // Takes in 8 and 9, on either side of the change from solids to stripes, and numbers of two
  // digits.
  for (int number : {1, 6, 8, 9, 11, 15}) {
    SCOPED_TRACE(number);
    const TextureImage image = painter.paint("ball:" + std::to_string(number));
    ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(image.width) * image.height * 4);
    const bool striped = number >= 9;
    for (float u : {0.25f, 0.75f}) {
      // Slightly off the disc's middle, to miss the digits; a low tint leaves the disc white
      // whatever the ball's colour.
      EXPECT_LT(at(image, u + 0.02f, 0.52f).tint, 30) << "the number disc is white";
      EXPECT_GT(inkAround(image, u, 0.5f, 0.03f), 20) << "the number is drawn in the disc";
    }
    EXPECT_EQ(inkAround(image, 0.0f, 0.5f, 0.03f), 0) << "no ink away from the discs";
    EXPECT_GT(at(image, 0.0f, 0.5f).tint, 225) << "the equator takes the colour";
    EXPECT_EQ(at(image, 0.5f, 0.97f).tint > 128, !striped) << "poles: coloured on solids, white on stripes";
    EXPECT_EQ(at(image, 0.5f, 0.5f).brightness, 255);
  }
}

TEST(TexturePainter, PlainClothAndWoodAreTintedAllOverAndUnknownNamesArePlain) {
  const auto font = Font::dejaVuSans(true);
  const TexturePainter painter(*font);
  EXPECT_EQ(TexturePainter::layerOf("no such texture"), 0);
  EXPECT_EQ(TexturePainter::layerOf(""), 0);
  for (const char* name : {"", "cloth", "wood", "ice"}) {
    SCOPED_TRACE(name);
    const TextureImage image = painter.paint(name);
    int darkest = 255, untinted = 0;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
      // Counts a texel that is not fully tinted or that carries any ink.
      untinted += image.rgba[i] != 255 || image.rgba[i + 2] != 0;
      darkest = std::min<int>(darkest, image.rgba[i + 1]);
    }
    EXPECT_EQ(untinted, 0);
    EXPECT_GT(darkest, 150) << "the texture darkens the colour only subtly";
  }
}

// A 4 × 2 image halves to 2 × 1, then 1 × 1; each texel the rounded mean of the four above it.
TEST(TexturePainter, MipmapsAverageEachTwoByTwoDownToOneTexel) {
  TextureImage top{4, 2, {}};
  for (int i = 0; i < 8; ++i)
    top.rgba.insert(top.rgba.end(), {std::uint8_t(i * 10), 255, 0, std::uint8_t(i % 2)});
  const std::vector<TextureImage> levels = TexturePainter::withMipmaps(top);
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(levels[1].width, 2);
  EXPECT_EQ(levels[1].height, 1);
  EXPECT_EQ(levels[2].width * levels[2].height, 1);
  // Rows: 0 10 20 30 / 40 50 60 70 in red; alpha alternates 0, 1.
  const std::vector<std::uint8_t> left = {25, 255, 0, 1}, right = {45, 255, 0, 1}, last = {35, 255, 0, 1};
  // Left is (0 + 10 + 40 + 50) / 4 = 25 and right (20 + 30 + 60 + 70) / 4 = 45. Alpha averages 0.5
  // and rounds up to 1. The last level has only two texels to average: (25 + 45) / 2 = 35.
  EXPECT_EQ(std::vector<std::uint8_t>(levels[1].rgba.begin(), levels[1].rgba.begin() + 4), left);
  EXPECT_EQ(std::vector<std::uint8_t>(levels[1].rgba.begin() + 4, levels[1].rgba.end()), right);
  EXPECT_EQ(levels[2].rgba, last);
}

}  // namespace
}  // namespace cueless
