/*
 * Paints the textures of the balls, cloth, wood and ice texel by texel, storing tint, brightness
 * and ink in the red, green and blue channels. paint picks a painter by name, and a name's place
 * in names() is its layer, which paint also relies on to get a ball's number. The surfaces are
 * built from hashed noise that repeats at the edges, while a ball takes its number from a small
 * bitmap projected onto two discs. withMipmaps shrinks a finished image step by step down to one
 * texel.
 */
#include "engine/render/TexturePainter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/render/Font.h"

namespace cueless {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kNumberCanvas = 128;        // the number's bitmap, square
constexpr float kStripeHalfWidth = 0.5f;  // latitude, radians

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

TextureImage blank() {
  TextureImage image{TexturePainter::kWidth, TexturePainter::kHeight, {}};
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  return image;
}

void put(TextureImage& image, int x, int y, float tint, float brightness, float ink) {
  std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  p[0] = toByte(tint);
  p[1] = toByte(brightness);
  p[2] = toByte(ink);
  p[3] = 255;
}

// The same x, y and seed give the same value, from 0 to 1 inclusive. The arithmetic is unsigned
// because it is meant to wrap, which is undefined for signed numbers.
float hash(int x, int y, int seed) {
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
               static_cast<unsigned>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Value noise that wraps every `period` lattice cells, so tiles meet without seams.
float periodicNoise(float x, float y, int px, int py, int seed) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const float fx = x - ix, fy = y - iy;
  // % keeps the sign of a negative cell, so px is added and the remainder taken again: with px 8,
  // cell -1 becomes 7 and cell 8 becomes 0.
  const auto at = [&](int cx, int cy) { return hash(((cx % px) + px) % px, ((cy % py) + py) % py, seed); };
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
  const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
  return top + (bottom - top) * sy;
}

// Adds octaves of noise, each at half the weight and twice the cells of the one before. The period
// doubles along with the cells, so every octave still closes at u = 1 and v = 1, and dividing by
// total (0.9375 for four octaves) keeps the result within 0 to 1.
float fbm(float u, float v, int cellsU, int cellsV, int octaves, int seed) {
  float sum = 0, weight = 0.5f, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += weight * periodicNoise(u * cellsU, v * cellsV, cellsU, cellsV, seed + o);
    total += weight;
    weight *= 0.5f;
    cellsU *= 2;
    cellsV *= 2;
  }
  return sum / total;
}

// The number as coverage on a square canvas, centred, sized to sit in the disc.
struct NumberBitmap {
  std::vector<float> coverage = std::vector<float>(kNumberCanvas * kNumberCanvas, 0.0f);

  float sample(float x, float y) const {  // canvas pixels, bilinear
    x -= 0.5f;
    y -= 0.5f;
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    const auto at = [&](int cx, int cy) {
      if (cx < 0 || cy < 0 || cx >= kNumberCanvas || cy >= kNumberCanvas) return 0.0f;
      return coverage[cy * kNumberCanvas + cx];
    };
    const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * fx;
    const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * fx;
    return top + (bottom - top) * fy;
  }
};

// One digit is held by its height: em comes to about 98, for a cap height of 0.56 of the canvas.
// Two digits are held by their width, reckoned at 0.7 em each: em comes to about 68. The measured
// width then only centres the text.
NumberBitmap drawNumber(const Font& font, int number) {
  NumberBitmap bitmap;
  const std::string text = std::to_string(number);
  // Fit the digits' width and cap height inside the disc.
  const float em = std::min(kNumberCanvas * 0.56f / 0.73f, kNumberCanvas * 0.74f / (0.7f * text.size()));
  const float width = font.width(text, em);
  const float capHeight = em * 0.73f;
  float pen = (kNumberCanvas - width) / 2;
  const int baseline = static_cast<int>((kNumberCanvas + capHeight) / 2);
  for (char c : text) {
    const GlyphBitmap g = font.glyph(static_cast<char32_t>(c), em);
    const int left = static_cast<int>(std::lround(pen)) + g.left;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) {
        const int cx = left + x, cy = baseline + g.top + y;
        if (cx < 0 || cy < 0 || cx >= kNumberCanvas || cy >= kNumberCanvas) continue;
        bitmap.coverage[cy * kNumberCanvas + cx] = g.coverage[y * g.width + x] / 255.0f;
      }
    pen += g.advance;
  }
  if (number == 6 || number == 9) {  // underlined, so they read either way up
    // For one digit the baseline is row 99, so the line fills rows 106 to 111.
    const int y0 = baseline + static_cast<int>(em * 0.08f),
              y1 = y0 + std::max(2, static_cast<int>(em * 0.07f));
    const int x0 = static_cast<int>((kNumberCanvas - width) / 2),
              x1 = static_cast<int>((kNumberCanvas + width) / 2);
    for (int y = y0; y < std::min(y1, kNumberCanvas); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, kNumberCanvas); ++x)
        bitmap.coverage[y * kNumberCanvas + x] = 1;
  }
  return bitmap;
}

// Coverage of a soft edge: 0.5 right on it, 1 from half a width inside, 0 from half a width
// outside.
float smoothEdge(float distance, float width) { return std::clamp(distance / width + 0.5f, 0.0f, 1.0f); }

}  // namespace

const std::vector<std::string>& TexturePainter::names() {
  // Built once, on the first call. The order is the layer order, and ball n must stay at index n,
  // because paint passes the layer to ball() as the number.
  static const std::vector<std::string> kNames = [] {
    std::vector<std::string> names{""};
    for (int n = 1; n <= 15; ++n) names.push_back("ball:" + std::to_string(n));
    names.push_back("cloth");
    names.push_back("wood");
    names.push_back("ice");
    return names;
  }();
  return kNames;
}

int TexturePainter::layerOf(const std::string& name) {
  const auto& all = names();
  const auto it = std::find(all.begin(), all.end(), name);
  // An unknown name falls back to layer 0, the plain one.
  return it == all.end() ? 0 : static_cast<int>(it - all.begin());
}

std::vector<TextureImage> TexturePainter::withMipmaps(TextureImage image) {
  std::vector<TextureImage> levels;
  levels.push_back(std::move(image));
  while (levels.back().width > 1 || levels.back().height > 1) {
    // Good only until the push_back below, which may move the levels; the next round takes it
    // afresh.
    const TextureImage& from = levels.back();
    TextureImage to{std::max(from.width / 2, 1), std::max(from.height / 2, 1), {}};
    to.rgba.resize(static_cast<std::size_t>(to.width) * to.height * 4);
    const auto texel = [&from](int x, int y, int c) {
      return static_cast<int>(from.rgba[(static_cast<std::size_t>(y) * from.width + x) * 4 + c]);
    };
    for (int y = 0; y < to.height; ++y)
      for (int x = 0; x < to.width; ++x) {
        // A side already down to 1 reads its one texel twice, so a 4 by 1 level shrinks to 2 by 1.
        const int x0 = 2 * x, x1 = std::min(2 * x + 1, from.width - 1);
        const int y0 = 2 * y, y1 = std::min(2 * y + 1, from.height - 1);
        for (int c = 0; c < 4; ++c)
          to.rgba[(static_cast<std::size_t>(y) * to.width + x) * 4 + c] = static_cast<std::uint8_t>(
              (texel(x0, y0, c) + texel(x1, y0, c) + texel(x0, y1, c) + texel(x1, y1, c) + 2) / 4);
      }
    levels.push_back(std::move(to));
  }
  return levels;
}

TextureImage TexturePainter::paint(const std::string& name) const {
  if (name == "cloth") return cloth();
  if (name == "wood") return wood();
  if (name == "ice") return ice();
  const int layer = layerOf(name);
  if (layer >= 1 && layer <= 15) return ball(layer);
  TextureImage image = blank();
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) put(image, x, y, 1, 1, 0);
  return image;
}

// An equirectangular ball: u around the equator, v from the bottom pole to
// the top; white number discs centred on u = 0.25 and u = 0.75. Seen from
// outside, u grows to the right, so the numbers read the right way round.
TextureImage TexturePainter::ball(int number) const {
  TextureImage image = blank();
  const NumberBitmap bitmap = drawNumber(digits_, number);
  const bool striped = number >= 9;
  const float discTan = std::tan(kDiscRadius);
  const float texelAngle = 2 * kPi / kWidth;
  for (int y = 0; y < kHeight; ++y) {
    const float lat = ((y + 0.5f) / kHeight - 0.5f) * kPi;
    for (int x = 0; x < kWidth; ++x) {
      const float lon = (x + 0.5f) / kWidth * 2 * kPi;
      float disc = 0, ink = 0;
      for (float centre : {0.5f * kPi, 1.5f * kPi}) {
        const float dl = lon - centre;
        const float cosd = std::cos(lat) * std::cos(dl);
        // The cosine of the angle from the disc's centre. Toward 90 degrees the projection below
        // stretches without bound, and on the far side it would paint a mirrored disc, so texels
        // past about 84 degrees are skipped.
        if (cosd <= 0.1f) continue;
        // Gnomonic coordinates on the disc's tangent plane.
        const float tx = std::cos(lat) * std::sin(dl) / cosd;
        const float ty = std::sin(lat) / cosd;
        const float inDisc = smoothEdge(discTan - std::sqrt(tx * tx + ty * ty), texelAngle);
        if (inDisc <= 0) continue;
        disc = std::max(disc, inDisc);
        // Maps the disc's width onto the canvas: its centre reads 64 and its right edge 128. by is
        // flipped, as canvas rows run downward while latitude runs up.
        const float bx = (tx / discTan * 0.5f + 0.5f) * kNumberCanvas;
        const float by = (0.5f - ty / discTan * 0.5f) * kNumberCanvas;
        ink = std::max(ink, inDisc * bitmap.sample(bx, by));
      }
      // A stripe is tinted to 0.5 radians either side of the equator; inside the discs the tint
      // drops to 0 whatever the band.
      const float band = striped ? smoothEdge(kStripeHalfWidth - std::abs(lat), texelAngle) : 1.0f;
      put(image, x, y, band * (1 - disc), 1, ink);
    }
  }
  return image;
}

// Felt: a twill of fine threads (two texels each, over two and under two, stepping one a
// row) under a soft mottle and the brushed nap's streaks along the table; tiles both ways.
TextureImage TexturePainter::cloth() const {
  constexpr int kThread = 2;
  TextureImage image = blank();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const float u = (x + 0.5f) / kWidth, v = (y + 0.5f) / kHeight;
      const int warp = x / kThread, weft = y / kThread;
      const bool over = (warp + weft) % 4 < 2;
      const float across = ((over ? x : y) % kThread + 0.5f) / kThread;  // across the thread on top
      const float weave = std::sin(kPi * across);
      const float mottle = fbm(u, v, 8, 4, 4, 11);
      // Few cells along u and many along v draw the noise out into streaks along u.
      const float nap = fbm(u, v, 2, 48, 2, 13);
      const float fibre = hash(x, y, 5);
      put(image, x, y, 1, 0.8f + 0.08f * weave + 0.05f * mottle + 0.04f * nap + 0.03f * fibre, 0);
    }
  return image;
}

// Wood: grain lines running along u, bent by noise; tiles both ways.
TextureImage TexturePainter::wood() const {
  TextureImage image = blank();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const float u = (x + 0.5f) / kWidth, v = (y + 0.5f) / kHeight;
      const float bend = fbm(u, v, 4, 2, 3, 23);
      // 14 is a whole number, so the lines meet where v wraps.
      const float ring = v * 14 + bend * 3;
      // A sawtooth from 0 to 1 for each line. Cubed below, it stays low for half its length (0.5
      // gives 0.125), then rises steeply and drops at once.
      const float grain = ring - std::floor(ring);
      const float streak = fbm(u, v, 2, 64, 2, 31);
      const float pore = hash(x, y / 3, 37);
      put(image, x, y, 1, 0.62f + 0.26f * grain * grain * grain + 0.1f * streak + 0.03f * pore, 0);
    }
  return image;
}

// Ice: cloudy patches crossed by fine skate scratches; tiles both ways.
TextureImage TexturePainter::ice() const {
  TextureImage image = blank();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const float u = (x + 0.5f) / kWidth, v = (y + 0.5f) / kHeight;
      const float cloud = fbm(u, v, 4, 2, 4, 41);
      // Highest where the noise crosses 0.5, which traces thin winding lines. The power of 12
      // keeps only their crests: 0.9 gives 0.28, and 0.5 almost nothing.
      const float ridge = 1 - std::abs(2 * fbm(u, v, 16, 8, 3, 43) - 1);
      const float scratch = std::pow(ridge, 12.0f);
      put(image, x, y, 1, 0.86f + 0.08f * cloud + 0.06f * scratch, 0);
    }
  return image;
}

}  // namespace cueless
