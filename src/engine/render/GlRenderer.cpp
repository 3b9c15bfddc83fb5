#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include "stb_image_write.h"

#include "core/Scene.h"
#include "core/Services.h"
#include "engine/ads/HouseAdService.h"
#include "engine/render/CameraMaths.h"
#include "engine/render/GlowPass.h"
#include "engine/render/MeshPass.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SkyPass.h"
#include "engine/render/TextOverlay.h"
#include "engine/render/UiPainter.h"
#include "engine/render/UiRenderer.h"

namespace cueless {

namespace {

constexpr Rgba kBackdrop{0.05f, 0.05f, 0.06f, 1};
constexpr float kOverlayPillRadius = 16;  // the most an overlay backdrop's corners round, pixels

void requireContext() {
#ifndef __EMSCRIPTEN__  // the browser's context is WebGL2 by the page's request
  // epoxy gives the version as ten times the major number plus the minor, so 33 is OpenGL 3.3.
  if (epoxy_gl_version() < 33 || epoxy_is_desktop_gl() == 0)
    throw std::runtime_error("the renderer needs a current OpenGL 3.3 core context");
#endif
}

FrameView viewOf(const CameraMaths& camera, float time) {
  FrameView view;
  view.view = camera.view();
  view.viewProjection = camera.projection() * camera.view();
  view.cameraPosition = camera.position();
  // The inverse of the view matrix places the camera in the world, so its first two columns are
  // the camera's right and up axes, which billboards need.
  const glm::mat4 pose = glm::inverse(camera.view());
  view.cameraRight = Vec3(pose[0]);
  view.cameraUp = Vec3(pose[1]);
  // The projection's y scale turns one unit at distance one into clip units, and half the screen
  // height turns those into pixels: a scale of 1 on a screen 720 high gives 360.
  view.pixelsPerUnit = camera.projection()[1][1] * camera.screenSize().y / 2;
  view.time = time;
  return view;
}

// A line broken in two at the space nearest its middle; a line without one as it is.
std::string twoLines(const std::string& line) {
  const std::size_t middle = line.size() / 2;
  const std::size_t before = line.rfind(' ', middle), after = line.find(' ', middle);
  std::size_t at = before;
  if (at == std::string::npos || (after != std::string::npos && after - middle < middle - before)) at = after;
  if (at == std::string::npos) return line;
  std::string two = line;
  two[at] = '\n';
  return two;
}

// The advert card's look.
constexpr float kAdGround = 0.3f;                      // the ground: the mode's colour darkened this far
constexpr Rgba kAdCard = Rgba::bytes(22, 27, 40);      // the card's body
constexpr Rgba kAdMuted = Rgba::bytes(196, 206, 222);  // the pitch
constexpr Rgba kAdPrompt = Rgba::bytes(44, 132, 235);  // the pill of the way on

UiPaint inkOf(Rgba colour) {
  UiPaint paint;
  paint.colour = colour;
  return paint;
}

}  // namespace

// The context is checked before anything makes GL objects. The painter has to exist before the
// mesh pass, which takes its bold font, and before the UI renderer, which is built on it.
GlRenderer::GlRenderer() {
  requireContext();
  painter_ = std::make_unique<UiPainter>();
  target_ = std::make_unique<RenderTarget>();
  meshes_ = std::make_unique<MeshPass>(painter_->font(true));
  sky_ = std::make_unique<SkyPass>();
  glow_ = std::make_unique<GlowPass>();
  ui_ = std::make_unique<UiRenderer>(*painter_);
  overlay_ = std::make_unique<TextOverlay>();
}

GlRenderer::~GlRenderer() = default;

Overlay& GlRenderer::overlay() { return *overlay_; }

void GlRenderer::render(const Scene& scene, const Services& services, int width, int height) {
  stats_ = {};
  target_->begin(width, height);
  // The size is read back from the target, so the camera and the UI work with the size it really
  // has.
  const Vec2 screen(target_->width(), target_->height());
  glClearColor(kBackdrop.r, kBackdrop.g, kBackdrop.b, 1);
#ifdef __EMSCRIPTEN__
  glClearDepthf(1);  // ES has only the float form
#else
  glClearDepth(1);
#endif
  // glClear obeys the depth mask: with writes left off, the last frame's depth would stay and hide
  // new meshes.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drawWorld(scene, services, screen);
  stats_.drawCalls += target_->endWorld();
  drawUi(scene, screen);
  stats_.drawCalls += target_->present();
  stats_.triangles += 1;
}

// Without a camera the world is skipped, leaving the backdrop, and the UI is still drawn over it.
// The sky is prepared first because the mesh pass is handed it; the glow comes last so that its
// light adds to finished colours.
void GlRenderer::drawWorld(const Scene& scene, const Services& services, Vec2 screen) {
  const std::optional<CameraMaths> camera = CameraMaths::forScene(scene, screen);
  if (!camera) return;
  const FrameView view = viewOf(*camera, services.clock.time());
  const SkyLook sky = SkyPass::lookOf(scene.sky());
  sky_->prepare(sky);
  meshes_->draw(scene, view, sky, *sky_, stats_);
  sky_->draw(view, sky, stats_);
  glow_->draw(scene, view, stats_);
}

void GlRenderer::drawUi(const Scene& scene, Vec2 screen) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  painter_->resetCounters();
  painter_->begin(screen);
  ui_->draw(scene, screen);
  drawOverlay(screen);
  if (ads_ && ads_->showing()) drawAdCard(*ads_, scene.services().input, screen);
  painter_->flush();
  stats_.drawCalls += painter_->drawCalls();
  stats_.triangles += painter_->triangles();
  glDisable(GL_BLEND);
}

void GlRenderer::drawOverlay(Vec2 screen) {
  for (const OverlayLine& line : overlay_->lines()) {
    // Overlay rectangles are given from the top left; text sits at their top.
    const float top = screen.y - line.y;
    if (line.backdrop.a > 0) {
      const ScreenRect pill{line.x, top - line.height, line.width, line.height};
      painter_->batch().box(pill, std::min(line.height / 2, kOverlayPillRadius), 0, inkOf(line.backdrop));
    }
    if (line.text.empty()) continue;
    const float size = static_cast<float>(line.fontSize);
    const ScreenRect box{line.x, top - size * 1.25f, line.width, size * 1.25f};
    painter_->text(line.text, box, size, false, TextAlign::Left, inkOf(line.colour));
  }
  overlay_->clear();
}

// The card for one of the game's modes: a ground tinted with the mode's
// colour, and on it a card whose band, in that colour, carries the mode's
// name over two balls; the pitch below, and once the card may close, the way
// on in the player's wording.
void GlRenderer::drawAdCard(const HouseAdService& ads, const InputState& input, Vec2 screen) {
  const AdCard& card = ads.card();
  const float fade = std::clamp(ads.alpha(), 0.0f, 1.0f);
  auto faded = [fade](Rgba c, float alpha = 1) { return inkOf({c.r, c.g, c.b, c.a * alpha * fade}); };
  const Rgba mode{card.colour.r, card.colour.g, card.colour.b, 1};
  UiBatch& batch = painter_->batch();
  batch.box({0, 0, screen.x, screen.y}, 0, 0,
            faded({mode.r * kAdGround, mode.g * kAdGround, mode.b * kAdGround, 1}));

  const float unit = std::min(screen.x, screen.y);
  const Vec2 size{std::min(screen.x * 0.86f, unit * 1.5f), screen.y * 0.62f};
  const ScreenRect body{(screen.x - size.x) / 2, screen.y * 0.28f, size.x, size.y};
  const float round = unit * 0.04f;
  batch.box(body, round, 0, faded(kAdCard));
  // The band across the card's top, square where it meets the body.
  const float bandHeight = body.height * 0.46f;
  const ScreenRect band{body.x, body.y + body.height - bandHeight, body.width, bandHeight};
  batch.box(band, round, 0, faded(mode));
  batch.box({band.x, band.y, band.width, round}, 0, 0, faded(mode));
  // Two balls at the band's left: the player's white one and one of the mode's colour.
  const float ball = bandHeight * 0.22f;
  const Vec2 first{band.x + bandHeight * 0.42f, band.y + bandHeight / 2};
  batch.circle(first, ball, 0, faded({1, 1, 1, 1}));
  batch.circle(first + Vec2{ball * 1.2f, -ball * 0.9f}, ball, 0, faded(mode));
  batch.circle(first + Vec2{ball * 1.2f, -ball * 0.9f}, ball, ball * 0.16f, faded({1, 1, 1, 0.8f}));
  const Rgba dark{0.06f, 0.07f, 0.1f, 1}, light{1, 1, 1, 1};
  const Rgba title = contrastRatio(mode, light) >= contrastRatio(mode, dark) ? light : dark;
  const float titleLeft = bandHeight * 0.9f;
  const ScreenRect titleBox{band.x + titleLeft, band.y, band.width - titleLeft * 1.4f, band.height};
  painter_->text(card.title, titleBox, painter_->fitted(card.title, bandHeight * 0.42f, true, titleBox.width),
                 true, TextAlign::Centre, faded(title));

  // The pitch on two lines, broken at the space nearest its middle, and under it where to find the mode.
  const float room = body.width * 0.86f;
  const std::string pitch = twoLines(card.line);
  const ScreenRect pitchBox{body.x, body.y + body.height * 0.22f, body.width,
                            band.y - body.y - body.height * 0.26f};
  painter_->text(pitch, pitchBox, painter_->fitted(pitch, unit * 0.055f, false, room), false,
                 TextAlign::Centre, faded(light));
  constexpr std::string_view kWhere = "One of the game's own modes: play it from the menu";
  const ScreenRect where{body.x, body.y + body.height * 0.06f, body.width, body.height * 0.14f};
  painter_->text(kWhere, where, painter_->fitted(kWhere, unit * 0.036f, false, room), false,
                 TextAlign::Centre, faded(kAdMuted));
  if (!ads.canDismiss()) return;
  const std::string_view prompt =
      input.wording("Tap to continue", "Click to continue", "Press A to continue");
  const float pillHeight = unit * 0.085f;
  const float textSize = pillHeight * 0.42f;
  const float pillWidth = painter_->textWidth(prompt, textSize, true) + pillHeight * 1.4f;
  // Under the card, as the way on from it.
  const ScreenRect pill{(screen.x - pillWidth) / 2, screen.y * 0.09f, pillWidth, pillHeight};
  batch.box(pill, pillHeight / 2, 0, faded(kAdPrompt));
  painter_->text(prompt, pill, textSize, true, TextAlign::Centre, faded(light));
}

bool GlRenderer::writePng(const std::string& path, int width, int height) const {
  // The pixels are read at the target's own size, so another width or height would make the PNG
  // writer misread the rows.
  if (width != target_->width() || height != target_->height()) return false;
  const std::vector<std::uint8_t> rgb = lastFrame();
  if (rgb.empty()) return false;
  return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

std::vector<std::uint8_t> GlRenderer::lastFrame() const { return target_->readRgb(); }

}  // namespace cueless
