/*
 * Bakes each kind of sky into its cube maps and reads them back from GL to see where the sun ended
 * up and how bright it is. Every texel is decoded to a brightness, and the brightest one's face
 * and place are turned into a direction to compare with the sun's.
 */
#include "engine/render/SkyPass.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/HiddenGlWindow.h"

namespace cueless::testing {
namespace {

// The direction a cube map's texel stands for, by GL's layout of the faces.
Vec3 directionOf(int face, float s, float t) {
  // Moves 0..1 to -1..1, so the middle of face 4, at s = t = 0.5, gives (0, 0, 1).
  const float sc = 2 * s - 1, tc = 2 * t - 1;
  switch (face) {
    case 0:
      return glm::normalize(Vec3(1, -tc, -sc));
    case 1:
      return glm::normalize(Vec3(-1, -tc, sc));
    case 2:
      return glm::normalize(Vec3(sc, 1, tc));
    case 3:
      return glm::normalize(Vec3(sc, -1, -tc));
    case 4:
      return glm::normalize(Vec3(sc, -tc, 1));
    default:
      return glm::normalize(Vec3(-sc, -tc, -1));
  }
}

struct Brightest {
  Vec3 direction{0};
  float value = 0;
};

// Decodes the baked map (the colour scaled by its alpha times the range) to find its brightest texel.
Brightest brightestOf(unsigned cube) {
  GLint size = 0;
  glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
  glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 0, GL_TEXTURE_WIDTH, &size);
  std::vector<std::uint8_t> texels(static_cast<std::size_t>(size) * size * 4);
  Brightest best;
  for (int face = 0; face < 6; ++face) {
    glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const std::uint8_t* p = &texels[(static_cast<std::size_t>(y) * size + x) * 4];
        // White at a scale of 1 sums to 3; the greatest value that fits is 3 × 32 = 96.
        const float value = (p[0] + p[1] + p[2]) / 255.0f * (p[3] / 255.0f * 32.0f);
        if (value > best.value)
          best = {
              directionOf(face, (x + 0.5f) / static_cast<float>(size), (y + 0.5f) / static_cast<float>(size)),
              value};
      }
  }
  return best;
}

TEST(SkyPass, BakesEachSkysSunWhereItStandsBrightAndFaintInTheBroadMap) {
  // Declared before the sky pass so that the GL context exists first and is destroyed last.
  HiddenGlWindow window;
  if (!window.ok()) GTEST_SKIP() << "no GL display: " << window.error();
  struct Case {
    int kind;
    Vec3 toSun;
  };
  SkyPass sky;
  for (Case c : {Case{0, {0.45f, 0.6f, 0.66f}}, Case{1, {-0.55f, 0.06f, 0.83f}}}) {
    sky.prepare({c.kind, 0, Vec3(1)});
    const Brightest sharp = brightestOf(sky.sharpSky()), broad = brightestOf(sky.broadSky());
    // A cosine of 0.999 allows about 2.6° between the brightest texel and the sun.
    EXPECT_GT(glm::dot(sharp.direction, glm::normalize(c.toSun)), 0.999f) << "kind " << c.kind;
    EXPECT_GT(sharp.value, 3 * 8.0f) << "a sun far past white, kind " << c.kind;
    EXPECT_LT(broad.value, sharp.value / 4) << "kind " << c.kind;
  }
}

}  // namespace
}  // namespace cueless::testing
