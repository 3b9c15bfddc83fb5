// paint_icon OUTDIR SIZE...: the application icon, the game's own 8 ball on a
// patch of table cloth, written as OUTDIR/SIZExSIZE/apps/cueless.png for each
// size. The ball and cloth textures come from the game's TexturePainter, so the
// icon looks like the ball on the table.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/TexturePainter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include "stb_image_write.h"

namespace {

using namespace cueless;

constexpr float kPi = 3.14159265358979f;
constexpr int kSamples = 4;  // per pixel and axis
constexpr std::array<float, 3> kClothColour{40 / 255.0f, 130 / 255.0f, 60 / 255.0f};
constexpr std::array<float, 3> kBallColour{18 / 255.0f, 18 / 255.0f, 18 / 255.0f};
constexpr float kBallRadius = 0.4f;  // of the icon's side
constexpr float kCornerRadius = 0.18f;
constexpr float kTilt = 0.3f;  // radians: the number disc leans toward the viewer from above

struct Colour {
  float r = 0, g = 0, b = 0, a = 0;  // linear
};

Colour operator*(Colour c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
Colour operator+(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

// A texel's three channels (tint mask, brightness, ink), bilinear, wrapping in u.
std::array<float, 3> sample(const TextureImage& image, float u, float v) {
  const float x = u * image.width - 0.5f, y = std::clamp(v * image.height - 0.5f, 0.0f, image.height - 1.0f);
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(y);
  const float fx = x - x0, fy = y - y0;
  const auto at = [&](int tx, int ty, int ch) {
    tx = ((tx % image.width) + image.width) % image.width;
    ty = std::min(ty, image.height - 1);
    return image.rgba[(static_cast<std::size_t>(ty) * image.width + tx) * 4 + ch] / 255.0f;
  };
  std::array<float, 3> out{};
  for (int ch = 0; ch < 3; ++ch) {
    const float top = at(x0, y0, ch) + (at(x0 + 1, y0, ch) - at(x0, y0, ch)) * fx;
    const float bottom = at(x0, y0 + 1, ch) + (at(x0 + 1, y0 + 1, ch) - at(x0, y0 + 1, ch)) * fx;
    out[ch] = top + (bottom - top) * fy;
  }
  return out;
}

// The surface colour as the mesh shader mixes it: tint where r, brightness g, ink b.
std::array<float, 3> surface(const std::array<float, 3>& texel, const std::array<float, 3>& tint) {
  std::array<float, 3> c{};
  for (int i = 0; i < 3; ++i) {
    c[i] = (1 + (tint[i] - 1) * texel[0]) * texel[1];
    c[i] += (0.008f - c[i]) * texel[2];
  }
  return c;
}

// Signed distance to the icon's rounded square, in icon units (negative inside).
float roundedSquare(float x, float y) {
  const float half = 0.5f - kCornerRadius;
  const float dx = std::max(std::abs(x - 0.5f) - half, 0.0f), dy = std::max(std::abs(y - 0.5f) - half, 0.0f);
  return std::sqrt(dx * dx + dy * dy) - kCornerRadius;
}

class IconPainter {
 public:
  explicit IconPainter(const Font& digits)
      : painter_(digits), ball_(painter_.paint("ball:8")), cloth_(painter_.paint("cloth")) {}

  // x right, y down, both 0..1 over the icon.
  Colour at(float x, float y) const {
    if (roundedSquare(x, y) > 0) return {};
    const float bx = (x - 0.5f) / kBallRadius, by = (0.5f - y) / kBallRadius;
    const float d2 = bx * bx + by * by;
    if (d2 < 1) return ballAt(bx, by, std::sqrt(1 - d2));
    return clothAt(x, y, bx, by);
  }

 private:
  // The view normal (x right, y up, z toward the viewer) turned into the ball's
  // frame, where the number disc faces +z and u grows toward -x.
  Colour ballAt(float sx, float sy, float sz) const {
    const float ny = sy * std::cos(kTilt) - sz * std::sin(kTilt);
    const float nz = sy * std::sin(kTilt) + sz * std::cos(kTilt);
    const float nx = -sx;
    float lon = std::atan2(nz, nx);
    if (lon < 0) lon += 2 * kPi;
    const float u = lon / (2 * kPi), v = std::asin(std::clamp(ny, -1.0f, 1.0f)) / kPi + 0.5f;
    const std::array<float, 3> base = surface(sample(ball_, u, v), kBallColour);
    // A key light from the upper left and a sharp highlight, as on the table.
    const float lx = -0.45f, ly = 0.6f, lz = 0.66f;
    const float ndl = std::max(sx * lx + sy * ly + sz * lz, 0.0f);
    const float hx = lx, hy = ly, hz = lz + 1, hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    const float highlight = std::pow(std::max((sx * hx + sy * hy + sz * hz) / hl, 0.0f), 90.0f);
    // The felt's green, reflected low on the rim.
    const float rim = std::pow(1 - sz, 3.0f) * std::clamp(0.5f - sy, 0.0f, 1.0f) * 0.12f;
    const float light = 0.12f + 0.8f * ndl;
    return {base[0] * light + highlight + rim * kClothColour[0],
            base[1] * light + highlight + rim * kClothColour[1],
            base[2] * light + highlight + rim * kClothColour[2], 1};
  }

  // Felt with the ball's soft shadow falling to the lower right.
  Colour clothAt(float x, float y, float bx, float by) const {
    const std::array<float, 3> felt = surface(sample(cloth_, x, 1 - y), kClothColour);
    const float grey = 0.3f * felt[0] + 0.59f * felt[1] + 0.11f * felt[2];
    const float sx = bx - 0.18f, sy = by + 0.22f;
    const float shadow = 1 - 0.55f * std::clamp(1.35f - std::sqrt(sx * sx + sy * sy), 0.0f, 1.0f);
    const float edge = 1 - 0.35f * std::clamp(1 + roundedSquare(x, y) * 8, 0.0f, 1.0f);
    const float k = 0.5f * shadow * edge;
    return {(grey + (felt[0] - grey) * 0.8f) * k, (grey + (felt[1] - grey) * 0.8f) * k,
            (grey + (felt[2] - grey) * 0.8f) * k, 1};
  }

  TexturePainter painter_;
  TextureImage ball_, cloth_;
};

std::uint8_t toSrgbByte(float linear) {
  const float v = std::clamp(linear, 0.0f, 1.0f);
  const float s = v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f;
  return static_cast<std::uint8_t>(s * 255 + 0.5f);
}

// Supersampled; colours are averaged premultiplied so the rounded edge stays clean.
std::vector<std::uint8_t> render(const IconPainter& icon, int size) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      Colour sum{};
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const Colour c =
              icon.at((px + (sx + 0.5f) / kSamples) / size, (py + (sy + 0.5f) / kSamples) / size);
          sum = sum + Colour{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
        }
      const Colour mean = sum * (1.0f / (kSamples * kSamples));
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(py) * size + px) * 4];
      const float a = mean.a > 0 ? mean.a : 1;
      p[0] = toSrgbByte(mean.r / a);
      p[1] = toSrgbByte(mean.g / a);
      p[2] = toSrgbByte(mean.b / a);
      p[3] = static_cast<std::uint8_t>(std::clamp(mean.a, 0.0f, 1.0f) * 255 + 0.5f);
    }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: paint_icon OUTDIR SIZE...\n");
    return 2;
  }
  try {
    const auto digits = Font::dejaVuSans(true);
    const IconPainter icon(*digits);
    for (int i = 2; i < argc; ++i) {
      const int size = std::stoi(argv[i]);
      const std::string side = std::to_string(size);
      const std::filesystem::path dir = std::filesystem::path(argv[1]) / (side + "x" + side) / "apps";
      std::filesystem::create_directories(dir);
      const std::vector<std::uint8_t> rgba = render(icon, size);
      const std::string file = (dir / "cueless.png").string();
      if (!stbi_write_png(file.c_str(), size, size, 4, rgba.data(), size * 4)) {
        std::fprintf(stderr, "paint_icon: cannot write %s\n", file.c_str());
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "paint_icon: %s\n", e.what());
    return 1;
  }
  return 0;
}
