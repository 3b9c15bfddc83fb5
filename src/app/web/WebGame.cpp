#include "app/web/WebGame.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>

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
#include "flow/GameMode.h"

namespace cueless {

namespace {

constexpr double kFirstFrame = 1.0 / 60.0;
constexpr int kNominalFps = 60;  // a recording's fps: the seconds a script's frames count
constexpr std::uint32_t kTicksPerSecond = Replay::kMeasuredTicksPerSecond;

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

// The menu (build index 0), then the scene the page's address names, asked for before the first
// frame: as a recording of the run plays it back. The scene it names, or "".
std::string loadFirstScene(GameHost& host, const std::string& scene) {
  host.runtime().loadNow(0);
  if (scene.empty() || host.loader().loadScene(scene)) return scene;
  std::fprintf(stderr, "cueless: no scene named '%s'; the menu instead\n", scene.c_str());
  return "";
}

// Hands the replay's text to the browser as a download of `name`.
void download(const std::string& name, const std::string& text) {
  // The text is JavaScript.
  // clang-format off
  EM_ASM({
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([UTF8ToString($1)], {type: 'text/plain'}));
    link.download = UTF8ToString($0);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 0);
  }, name.c_str(), text.c_str());
  // clang-format on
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

// The page saves the run; playing it again is the desktop game's (cueless --replay).
class WebGame::Replays : public RunReplays {
 public:
  explicit Replays(WebGame& game) : game_(game) {}
  std::string watchAgain() override {
    return "Watch again plays in the desktop game: save the replay and open it with cueless --replay";
  }
  void saveReplay(Said said) override {
    game_.saveAsked_ = true;
    game_.tellSaved_ = std::move(said);
  }

 private:
  WebGame& game_;
};

WebGame::WebGame(const WebStart& start) {
  window_ = std::make_unique<WebWindow>();
  const HostOptions options = hostOptions(start, window_->drawableSize());
  host_ = std::make_unique<GameHost>(options);
  host_->prefs().setAfterSave(keepFiles);
  host_->history().setAfterSave(keepFiles);
  run_.emplace(*host_, options.seed, kNominalFps, kTicksPerSecond);
  replays_ = std::make_unique<Replays>(*this);
  host_->services().replays = replays_.get();
  host_->runtime().onSceneLoaded = [this](Scene&) { tellSaved_ = nullptr; };
  const std::string scene = loadFirstScene(*host_, start.scene);
  HouseAdService* ads = host_->houseAds();
  run_->startsWith(scene, ads && ads->isReady());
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
  const double measured = lastFrame_ > 0 ? (now - lastFrame_) / 1000.0 : kFirstFrame;
  lastFrame_ = now;
  // Whole microseconds, at most the game's longest frame: the step the recording keeps.
  const double capped = std::min(measured, static_cast<double>(GameClock::kMaximumDelta));
  frameTicks_ = static_cast<std::uint32_t>(std::max(1L, std::lround(capped * kTicksPerSecond)));
  handleEvents();
  update(static_cast<double>(frameTicks_) / kTicksPerSecond);
  const Vec2 pixels = window_->drawableSize();
  host_->drawOverlay(&renderer_->overlay());
  renderer_->render(*host_->runtime().scene(), host_->services(), static_cast<int>(pixels.x),
                    static_cast<int>(pixels.y));
  host_->runtime().endFrame();
  if (saveAsked_) saveReplay();
  ++frames_;
  rate_.add(emscripten_get_now());
}

void WebGame::handleEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    input_->handle(e);
    // The player may never come back: keep what was earned so far.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) savePrefs();
    see(windowSight(e));
  }
}

// Looking away pauses the level from outside its input: the recording keeps it, to make it where
// the run did.
void WebGame::see(const WindowSight& sight) {
  if (sight.lookedAway) run_->lookedAway();
  away_->see(sight);
}

void WebGame::saveReplay() {
  saveAsked_ = false;
  const std::string said = downloadRun();
  if (tellSaved_) tellSaved_(said);
  tellSaved_ = nullptr;
}

std::string WebGame::downloadRun() {
  const Scene* scene = host_->runtime().scene();
  const std::string name = replayFileName(scene ? gameMode(scene->buildIndex()).sceneName : "");
  std::ostringstream text;
  writeReplay(run_->replay(), text);
  download(name, text.str());
  return "Downloaded " + name;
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
  if (!covered) run_->input(services.input, frameTicks_);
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
  see({hidden, hidden});
}

void WebGame::savePrefs() {
  if (PreferenceStore* prefs = host_->services().prefs) prefs->save();
}

}  // namespace cueless
