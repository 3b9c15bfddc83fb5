/*
 * Draws a frame in a fixed order: the 3D world into an offscreen target, then the UI, the overlay
 * lines and the advert card on top, and finally the target is presented. The passes are built once
 * and share the painter, which owns the font and the batch that the flat drawing goes through.
 * Draw calls and triangles are gathered into one set of counters that starts afresh with each
 * frame. The finished frame can be read back from the target or written as a PNG.
 */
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
  // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
  // 0.75, where the colour factors would give only 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  painter_->resetCounters();
  painter_->begin(screen);
  ui_->draw(scene, screen);
  drawOverlay(screen);
  if (ads_ && ads_->showing()) drawAdCard(*ads_, screen);
  // The counters are read only after the flush, so the last batch is counted as well.
  painter_->flush();
  stats_.drawCalls += painter_->drawCalls();
  stats_.triangles += painter_->triangles();
  glDisable(GL_BLEND);
}

void GlRenderer::drawOverlay(Vec2 screen) {
  for (const OverlayLine& line : overlay_->lines()) {
    // Overlay rectangles are given from the top left; text sits at their top.
    const float size = static_cast<float>(line.fontSize);
    // Flips y to the painter's bottom-left origin. On a screen 720 high, a line at y 10 with size
    // 20 has its top at 710 and a box from 685, 25 high.
    const float top = screen.y - line.y;
    const ScreenRect box{line.x, top - size * 1.25f, line.width, size * 1.25f};
    painter_->text(line.text, box, size, false, TextAlign::Left, inkOf(line.colour));
  }
  overlay_->clear();
}

// Sizes follow the shorter screen side, so the card keeps its proportions in portrait and
// landscape. At 1280 by 720 the unit is 720, and the 43.2 pixel margin leaves an inner box of
// 1193.6 by 633.6. The fade multiplies every alpha, so the panel, frame and texts come and go
// together.
void GlRenderer::drawAdCard(const HouseAdService& ads, Vec2 screen) {
  const AdCard& card = ads.card();
  const float fade = std::clamp(ads.alpha(), 0.0f, 1.0f);
  const ScreenRect full{0, 0, screen.x, screen.y};
  UiBatch& batch = painter_->batch();
  batch.box(full, 0, 0, inkOf({card.colour.r, card.colour.g, card.colour.b, fade}));
  const float unit = std::min(screen.x, screen.y);
  const ScreenRect inner{unit * 0.06f, unit * 0.06f, screen.x - unit * 0.12f, screen.y - unit * 0.12f};
  batch.box(inner, unit * 0.04f, unit * 0.008f, inkOf({1, 1, 1, 0.35f * fade}));
  const Rgba white{1, 1, 1, fade};
  const float room = inner.width * 0.9f;
  painter_->text(card.title, {0, screen.y * 0.52f, screen.x, screen.y * 0.2f},
                 painter_->fitted(card.title, unit * 0.12f, true, room), true, TextAlign::Centre,
                 inkOf(white));
  painter_->text(card.line, {0, screen.y * 0.36f, screen.x, screen.y * 0.12f},
                 painter_->fitted(card.line, unit * 0.055f, false, room), false, TextAlign::Centre,
                 inkOf(white));
  if (ads.canDismiss())
    painter_->text("Tap to continue", {0, screen.y * 0.12f, screen.x, screen.y * 0.1f}, unit * 0.045f, false,
                   TextAlign::Centre, inkOf({1, 1, 1, 0.85f * fade}));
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
