#pragma once
// Draws the surface textures at start-up, on the CPU. Every texture is one
// layer of a texture array, so draws with different textures still batch.
// Channels: r where the surface colour applies (else white), g brightness,
// b black ink (ball numbers).
#include <cstdint>
#include <string>
#include <vector>

namespace cueless {

class Font;

struct TextureImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows from v = 0 upward
};

class TexturePainter {
 public:
  static constexpr int kWidth = 512;
  static constexpr int kHeight = 256;
  // The angular radius of a ball's number disc, radians.
  static constexpr float kDiscRadius = 0.42f;

  explicit TexturePainter(const Font& digits) : digits_(digits) {}

  // The layer names, in layer order: "" (plain) first.
  static const std::vector<std::string>& names();
  // The layer of a surface's texture name; 0 (plain) for unknown names.
  static int layerOf(const std::string& name);
  TextureImage paint(const std::string& name) const;
  // The image and its mipmap levels down to 1 × 1, each the 2 × 2 average of the one above:
  // made here beside the painting, as a software GL's own mipmapping costs more than the painting.
  static std::vector<TextureImage> withMipmaps(TextureImage image);

 private:
  TextureImage ball(int number) const;
  TextureImage cloth() const;
  TextureImage wood() const;
  TextureImage ice() const;
  const Font& digits_;
};

}  // namespace cueless
