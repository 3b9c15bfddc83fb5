#include "app/web/WebGame.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <random>

#include "app/host/GameHost.h"
#include "app/host/StateDump.h"
#include "app/web/WebWindow.h"
#include "core/Runtime.h"
#include "core/Scene.h"
#include "core/Ui.h"
#include "engine/ads/HouseAdService.h"
#include "engine/input/SdlInput.h"
#include "engine/input/WindowSight.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "engine/prefs/FileRunHistory.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderTarget.h"

namespace cueless {

namespace {

constexpr double kFirstFrame = 1.0 / 60.0;

HostOptions hostOptions(const WebStart& start, Vec2 screen) {
  HostOptions h;
  h.seed = start.seed ? *start.seed : std::random_device{}();
  h.prefsPath = start.prefsPath;
  h.screen = screen;
  h.canQuit = false;
  return h;
}

// IndexedDB keeps the files only when asked; a save asks at once.
void keepFiles() {
  // The text is JavaScript.
  // clang-format off
  EM_ASM({
    FS.syncfs(false, function(error) {
      if (error) console.error('cueless: the preferences could not be kept: ' + error);
    });
  });
  // clang-format on
}

// The scene the page's address names, else the menu (build index 0).
void loadFirstScene(Runtime& runtime, const std::string& scene) {
  if (!scene.empty() && runtime.loadNow(scene)) return;
  if (!scene.empty()) std::fprintf(stderr, "cueless: no scene named '%s'; the menu instead\n", scene.c_str());
  runtime.loadNow(0);
}

nlohmann::json box(ScreenRect r) {
  return nlohmann::json::array({jsonNumber(r.x), jsonNumber(r.y), jsonNumber(r.width), jsonNumber(r.height)});
}

// Where each shown UI element lies on the page, in CSS pixels from the top left: where a
// finger taps it, whatever the layout.
nlohmann::json pageRects(const Scene& scene, Vec2 css, Vec2 pixels) {
  nlohmann::json out = nlohmann::json::object();
  if (pixels.x <= 0 || pixels.y <= 0) return out;
  const Vec2 scale = css / pixels;
  for (const SceneObject* o : scene.objects()) {
    if (o->destroyed() || !o->ui() || !o->ui()->shown()) continue;
    const ScreenRect r = o->ui()->screenRect(pixels);
    out[o->name()] =
        box({r.x * scale.x, (pixels.y - r.y - r.height) * scale.y, r.width * scale.x, r.height * scale.y});
  }
  return out;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* game) {
  static_cast<WebGame*>(game)->visibilityChanged(e->hidden);
  return EM_FALSE;
}

}  // namespace

WebGame::WebGame(const WebStart& start) {
  window_ = std::make_unique<WebWindow>();
  host_ = std::make_unique<GameHost>(hostOptions(start, window_->drawableSize()));
  host_->prefs().setAfterSave(keepFiles);
  host_->history().setAfterSave(keepFiles);
  loadFirstScene(host_->runtime(), start.scene);
  input_ = std::make_unique<SdlInput>();
  renderer_ = std::make_unique<GlRenderer>();
  renderer_->setAdverts(host_->houseAds());
  away_.emplace(*host_);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
}

WebGame::~WebGame() { emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr); }

void WebGame::frame() {
  const double now = emscripten_get_now();
  window_->fitCanvas();
  const double delta = lastFrame_ > 0 ? (now - lastFrame_) / 1000.0 : kFirstFrame;
  lastFrame_ = now;
  handleEvents();
  update(delta);
  const Vec2 pixels = window_->drawableSize();
  host_->drawOverlay(&renderer_->overlay());
  renderer_->render(*host_->runtime().scene(), host_->services(), static_cast<int>(pixels.x),
                    static_cast<int>(pixels.y));
  host_->runtime().endFrame();
  ++frames_;
  rate_.add(emscripten_get_now());
}

void WebGame::handleEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    input_->handle(e);
    // The player may never come back: keep what was earned so far.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) savePrefs();
    away_->see(windowSight(e));
  }
}

void WebGame::update(double delta) {
  Services& services = host_->services();
  HouseAdService* ads = host_->houseAds();
  const bool covered = ads && ads->showing();
  if (ads) ads->update(static_cast<float>(delta));
  if (covered && input_->pressedThisFrame() && ads->canDismiss()) ads->dismiss();
  input_->setBlocked(covered);
  input_->sample(services.input, static_cast<float>(delta), window_->size(), window_->drawableSize());
  motion_.apply(services.input, covered);
  if (!tapped_ && input_->pressedThisFrame()) firstTap();
  if (!covered) host_->runtime().update(delta);
  input_->rumble(services.input.takeRumble());
}

// Browsers start sound, full screen and the orientation lock only after the player's first
// gesture; the page asks for the last two (web/index.html), the sound is ours.
void WebGame::firstTap() {
  tapped_ = true;
  // The text is JavaScript.
  // clang-format off
  EM_ASM({
    if (typeof AL !== 'undefined' && AL.currentCtx) AL.currentCtx.audioCtx.resume();
  });
  // clang-format on
}

// Beside the game's state, what the page shows it with: the frame rate, the canvas's pixels
// and the GL renderer behind them, and where the UI lies on the page.
std::string WebGame::dump() const {
  nlohmann::json out = dumpState(*host_, frames_);
  const Vec2 css = window_->cssSize();
  const Vec2 pixels = window_->drawableSize();
  out["page"] = {{"fps", rate_.perSecond()},
                 {"css", {css.x, css.y}},
                 {"pixels", {pixels.x, pixels.y}},
                 {"renderer", RenderTarget::rendererName()},
                 {"rects", pageRects(*host_->runtime().scene(), css, pixels)}};
  return out.dump();
}

// The save is made while the page still runs: it may never come back.
void WebGame::visibilityChanged(bool hidden) {
  if (hidden) savePrefs();
  away_->see({hidden, hidden});
}

void WebGame::savePrefs() {
  if (PreferenceStore* prefs = host_->services().prefs) prefs->save();
}

}  // namespace cueless
