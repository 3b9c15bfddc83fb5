#pragma once
// Draws one frame of a scene with OpenGL 3.3 core: the lit meshes, the sky,
// the glow, then the UI, the overlay and the advert card. Needs a current
// context; the host makes it and swaps the buffers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"
#include "engine/render/FrameView.h"

namespace cueless {

class GlowPass;
class HouseAdService;
class InputState;
class MeshPass;
class Overlay;
class RenderTarget;
class Scene;
class SkyPass;
class TextOverlay;
class UiPainter;
class UiRenderer;
struct Services;

class GlRenderer {
 public:
  // Throws when the shaders do not build or DejaVu Sans is not installed.
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void render(const Scene& scene, const Services& services, int width, int height);
  // Writes the last frame drawn (it must have this size); false when there is none or writing fails.
  bool writePng(const std::string& path, int width, int height) const;
  // The last frame drawn: RGB, rows top-down; empty before the first.
  std::vector<std::uint8_t> lastFrame() const;

  // Lines queued here are drawn over the next frame, then dropped.
  Overlay& overlay();
  // The house adverts whose card covers everything while it shows (null: none).
  void setAdverts(const HouseAdService* ads) { ads_ = ads; }
  const FrameStats& stats() const { return stats_; }

 private:
  void drawWorld(const Scene& scene, const Services& services, Vec2 screen);
  void drawUi(const Scene& scene, Vec2 screen);
  void drawOverlay(Vec2 screen);
  void drawAdCard(const HouseAdService& ads, const InputState& input, Vec2 screen);

  std::unique_ptr<RenderTarget> target_;
  std::unique_ptr<MeshPass> meshes_;
  std::unique_ptr<SkyPass> sky_;
  std::unique_ptr<GlowPass> glow_;
  std::unique_ptr<UiPainter> painter_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<TextOverlay> overlay_;
  const HouseAdService* ads_ = nullptr;
  FrameStats stats_;
};

}  // namespace cueless
