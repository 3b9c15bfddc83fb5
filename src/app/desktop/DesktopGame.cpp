#include "app/desktop/DesktopGame.h"

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>

#include "app/desktop/DesktopWindow.h"
#include "app/desktop/FramePacer.h"
#include "app/desktop/HeapTuning.h"
#include "app/desktop/VideoSystem.h"
#include "app/host/GameHost.h"
#include "app/host/SimRunner.h"
#include "app/host/StateDump.h"
#include "content/Scenes.h"
#include "core/PreferenceStore.h"
#include "engine/ads/HouseAdService.h"
#include "engine/input/SdlInput.h"
#include "engine/input/WindowSight.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "engine/render/GlRenderer.h"

namespace cueless {

namespace {

constexpr double kScreenshotStep = 1.0 / 60.0;
constexpr int kScriptFps = 60;
constexpr int kUnknownScene = 2;
constexpr int kBadScript = 2;
constexpr int kBadCommandLine = 2;
constexpr int kSaveFailed = 4;       // as `cueless sim` says it
constexpr int kNoDisplay = 1;        // as a failure of the game
constexpr int kMultisamples = 4;     // as the renderer asks for
constexpr unsigned kScriptSeed = 1;  // the scenario runner's own default, and a screenshot's
constexpr int kUnseenWaitMs = 100;   // an unseen window's check for being back

struct ReplayClosed {};  // the player closed the window during a replay

HostOptions hostOptions(const DesktopOptions& o, const std::optional<Replay>& replay) {
  HostOptions h;
  const bool scripted = !o.script.empty();
  // A screenshot racks as a script does, so the same command gives the same picture.
  const bool fixedSeed = scripted || !o.screenshot.empty();
  h.seed = replay ? replay->seed : o.seedGiven ? o.seed : fixedSeed ? kScriptSeed : std::random_device{}();
  // A script or a replay runs on the scenario runner's services (recorded
  // sound, scripted adverts, a fresh preference file), so it plays as it does
  // without a window and never touches the player's records; a recording, so
  // that it plays back the same.
  h.headless = scripted || replay || !o.record.empty();
  h.prefsPath = o.prefsPath;
  h.mute = o.mute;
  h.noAds = o.noAds;
  h.screen = {o.width, o.height};
  return h;
}

std::string sceneNames(const SceneLoader& loader) {
  std::string names;
  for (const SceneEntry& e : loader.entries()) names += (names.empty() ? "" : ", ") + e.name;
  return names;
}

void sayUnknownScene(const std::string& scene, const SceneLoader& loader) {
  std::fprintf(stderr, "cueless: no scene named '%s' (scenes: %s)\n", scene.c_str(),
               sceneNames(loader).c_str());
}

// Checked whole before the window opens, with the scenario runner's messages.
bool readScript(const std::string& path, const SceneLoader& loader, SimScript& script) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "cueless: cannot read the script %s\n", path.c_str());
    return false;
  }
  script = parseSimScript(in, loader.names(), loader.buildIndices());
  for (const SimScriptError& e : script.errors) std::fprintf(stderr, "line %d: %s\n", e.line, e.what.c_str());
  return script.errors.empty();
}

// What the command line names, a scene or a script, is checked before the display and the
// sound device are looked for, so that a mistake in it is the only line said.
int checkNamed(const DesktopOptions& options, SimScript& script) {
  SceneLoader loader;
  registerScenes(loader);
  if (!options.scene.empty() && !loader.find(options.scene)) {
    sayUnknownScene(options.scene, loader);
    return kUnknownScene;
  }
  if (!options.script.empty() && !readScript(options.script, loader, script)) return kBadScript;
  return 0;
}

}  // namespace

DesktopGame::DesktopGame(const DesktopOptions& options, std::optional<Replay> replay, SimScript script)
    : options_(options),
      replay_(std::move(replay)),
      script_(std::move(script)),
      fixedStep_(replay_ || !options.record.empty()) {
  const HostOptions h = hostOptions(options_, replay_);
  seed_ = h.seed;
  host_ = std::make_unique<GameHost>(h);
}

DesktopGame::~DesktopGame() = default;

int DesktopGame::run() {
  const int code = play();
  if (code != 0 || !host_->prefs().anySaveFailed()) return code;
  std::fflush(stdout);
  std::fprintf(stderr, "cueless: the run went through, but the preferences were not saved (see above)\n");
  return kSaveFailed;
}

int DesktopGame::play() {
  const bool scripted = !options_.script.empty();
  // A script or a replay loads its scenes itself, from build index 0 as the
  // runner does.
  if (!scripted && !replay_ && !startScene()) {
    sayUnknownScene(options_.scene, host_->loader());
    return kUnknownScene;
  }
  WindowState start{options_.width, options_.height, options_.fullscreen};
  if (playedLive()) {
    windowMemory_ = WindowMemory::besidePrefs(options_.prefsPath.empty() ? FilePreferenceStore::defaultPath()
                                                                         : options_.prefsPath);
    start = startingWindow(options_, windowMemory_->load());
  }
  window_ =
      std::make_unique<DesktopWindow>(WindowOptions{"Cueless", start.width, start.height, start.fullscreen});
  // Said at the start, not by the first frame's draw.
  if (const std::string problem = window_->framebufferProblem(kMultisamples); !problem.empty()) {
    std::fprintf(stderr, "cueless: %s; try a smaller --size\n", problem.c_str());
    return kBadCommandLine;
  }
  input_ = std::make_unique<SdlInput>();
  renderer_ = std::make_unique<GlRenderer>();
  renderer_->setAdverts(host_->houseAds());
  if (scripted) return playScript();
  if (replay_) return playReplay();
  if (options_.autopilot) autopilot_.emplace();
  if (!options_.record.empty()) return record();
  if (!options_.screenshot.empty()) return takeScreenshot() ? 0 : 1;
  away_.emplace(*host_);
  while (handleEvents() && !host_->quitRequested()) {
    if (heldStill()) continue;
    frame(clock_.tick());
    clock_.pace(host_->services().clock.targetFrameRate());
  }
  savePrefs();
  return 0;
}

// Not a picture, a script, a recording or a replay: those open the window the command asks for,
// and the player's looking away has no say in them.
bool DesktopGame::playedLive() const {
  return options_.screenshot.empty() && options_.script.empty() && options_.record.empty() && !replay_;
}

// The autopilot's demo is nobody's game to pause: it plays on, only its sound goes with the window.
WindowSight DesktopGame::seenByPlayer(WindowSight sight) const {
  if (autopilot_) sight.lookedAway = false;
  return sight;
}

// A recording starts as its playback will: from build index 0, with the
// scene's load asked for before the first frame.
bool DesktopGame::startScene() {
  Runtime& runtime = host_->runtime();
  if (options_.record.empty())
    return options_.scene.empty() ? runtime.loadNow(0) : runtime.loadNow(options_.scene);
  return runtime.loadNow(0) && (options_.scene.empty() || host_->loader().loadScene(options_.scene));
}

bool DesktopGame::takeScreenshot() {
  // Fixed steps, so a shot of a scene is the same picture every run.
  window_->setSwapInterval(0);
  for (int i = 1; i < options_.frames && handleEvents(); ++i) frame(kScreenshotStep);
  handleEvents();
  update(kScreenshotStep);
  bool written = writeScreenshot(draw());
  window_->swap();
  host_->runtime().endFrame();
  savePrefs();
  return written;
}

bool DesktopGame::writeScreenshot(Vec2 pixels) {
  bool written =
      renderer_->writePng(options_.screenshot, static_cast<int>(pixels.x), static_cast<int>(pixels.y));
  if (!written)
    std::fprintf(stderr, "cueless: cannot write the screenshot %s\n", options_.screenshot.c_str());
  return written;
}

// The script's frames run at the fixed step; then `frames` more, the last of
// them drawn and written out.
int DesktopGame::playScript() {
  window_->setSwapInterval(0);
  host_->services().input.setScreenSize(window_->drawableSize());
  SimRunner runner(*host_, kScriptFps, std::cout, std::cerr, [this] { scriptedFrame(); });
  if (int code = runner.run(script_); code != 0) return code;
  runner.runFrames(options_.frames - 1);
  shotDue_ = true;
  runner.runFrames(1);
  savePrefs();
  return shotWritten_ ? 0 : 1;
}

// Fixed steps of 1/fps, whatever the display does: the frame time of a window
// varies, and a replay holding only the input then plays back exactly. The
// loop sleeps to the fps, so game time still keeps up with the clock on the
// wall; a pause is the player's input, and plays back with the rest.
int DesktopGame::record() {
  Replay recorded;
  recorded.seed = seed_;
  recorded.fps = options_.fps;
  recording_ = &recorded;
  window_->setSwapInterval(0);
  if (!options_.scene.empty()) recorded.events.push_back({0, "load " + options_.scene});
  const double step = 1.0 / options_.fps;
  for (long n = 0;
       (!options_.framesGiven || n < options_.frames) && handleEvents() && !host_->quitRequested();) {
    if (heldStill()) continue;
    clock_.tick();
    frame(step);
    clock_.pace(options_.fps);
    ++n;
    if (recorded.checkDue(n)) recorded.checks.push_back({n, stateHash(*host_)});
  }
  recording_ = nullptr;
  if (!recorded.full) recorded.finalHash = stateHash(*host_);
  savePrefs();
  if (const std::string why = writeReplayFile(options_.record, recorded); !why.empty()) {
    std::fprintf(stderr, "cueless: cannot write the replay %s: %s\n", options_.record.c_str(), why.c_str());
    return kSaveFailed;
  }
  reportFinalState(static_cast<long>(recorded.frames));
  return 0;
}

int DesktopGame::playReplay() {
  window_->setSwapInterval(0);
  SimRunner runner(*host_, replay_->fps, std::cout, std::cerr, [this] { replayFrame(); });
  try {
    if (int code = runner.run(SimScript{}, &*replay_); code != 0) return code;
  } catch (const ReplayClosed&) {
    savePrefs();
    return 0;
  }
  savePrefs();
  reportFinalState(static_cast<long>(replay_->frames));
  return 0;
}

// The player's own input plays no part; closing the window ends the replay.
void DesktopGame::replayFrame() {
  do {
    if (!handleEvents() || host_->quitRequested()) throw ReplayClosed{};
  } while (heldStill());
  clock_.tick();
  Runtime& runtime = host_->runtime();
  runtime.update(1.0 / replay_->fps);
  draw();
  window_->swap();
  runtime.endFrame();
  host_->dropUnread();
  clock_.pace(replay_->fps);
}

// One line a recording and its playback can be compared by.
void DesktopGame::reportFinalState(long frames) const {
  std::printf("cueless: %ld frames, final state %016llx\n", frames,
              static_cast<unsigned long long>(stateHash(*host_)));
}

// Only the frame that is written out is drawn: a software renderer would
// spend minutes drawing a whole scripted level nobody watches.
void DesktopGame::scriptedFrame() {
  handleEvents();
  Runtime& runtime = host_->runtime();
  runtime.update(kScreenshotStep);
  if (shotDue_) {
    shotWritten_ = writeScreenshot(draw());
    window_->swap();
  } else {
    host_->drawOverlay();  // undrawn, but a dump still sees its lines
  }
  runtime.endFrame();
}

bool DesktopGame::handleEvents() {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // The key is the window's, not the game's: an Enter with Alt presses no button.
    if (isFullScreenKey(e)) {
      window_->toggleFullScreen();
      continue;
    }
    input_->handle(e);
    window_->handle(e);
    if (e.type == SDL_QUIT) open = false;
    // The player may never come back: keep what was earned so far.
    if (e.type == SDL_APP_WILLENTERBACKGROUND) savePrefs();
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) savePrefs();
    if (away_) away_->see(seenByPlayer(windowSight(e)));
  }
  return open;
}

// While the window is unseen (minimised, hidden, 0×0) the game holds still, as it does behind
// an advert card: no frame runs, so nothing is drawn to nowhere and no 0-sized screen reaches the
// game, and the loop sleeps rather than spins. The time away does not count: the first frame
// back is an ordinary one, and every sequence resumes where it was.
bool DesktopGame::heldStill() {
  if (!window_->unseen()) return false;
  window_->waitForEvent(kUnseenWaitMs);
  clock_.restart();
  return true;
}

// Nothing reads the recorded sounds and log lines of a frame played here (only a script's dump
// does): they go as they come.
void DesktopGame::frame(double delta) {
  update(delta);
  draw();
  window_->swap();
  host_->runtime().endFrame();
  host_->dropUnread();
}

void DesktopGame::update(double delta) {
  Services& services = host_->services();
  HouseAdService* ads = host_->houseAds();
  bool covered = ads && ads->showing();
  if (ads) ads->update(static_cast<float>(delta));
  // The press that closes the card is the card's, not the game's.
  if (covered && input_->pressedThisFrame() && ads->canDismiss()) ads->dismiss();
  input_->setBlocked(covered);
  input_->sample(services.input, static_cast<float>(delta), window_->size(), window_->drawableSize());
  // Attract mode: the first press of the player's hands the game back.
  if (autopilot_ && input_->pressedThisFrame()) autopilot_.reset();
  if (autopilot_ && !covered)
    autopilot_->drive(*host_->runtime().scene(), services.input, static_cast<float>(delta));
  if (recording_ && !recording_->full && !recording_->record(services.input)) {
    std::fprintf(stderr,
                 "cueless: the recording is as long as a replay may be; later frames are not in it\n");
    recording_->finalHash = stateHash(*host_);
  }
  if (options_.screenshot.empty() && !fixedStep_)
    window_->setSwapInterval(swapIntervalFor(services.clock.vSyncCount(), services.clock.targetFrameRate(),
                                             window_->refreshRate()));
  // The card stands for an advert that takes the whole device: the game holds
  // still behind it, so the opening it interrupts is not missed.
  if (!covered) host_->runtime().update(delta);
  input_->rumble(services.input.takeRumble());
}

Vec2 DesktopGame::draw() {
  Runtime& runtime = host_->runtime();
  Vec2 pixels = window_->drawableSize();
  // The overlay pass only queues its lines, which the render draws over
  // everything else: run it first, so they show in this very frame.
  host_->drawOverlay(&renderer_->overlay());
  renderer_->render(*runtime.scene(), host_->services(), static_cast<int>(pixels.x),
                    static_cast<int>(pixels.y));
  return pixels;
}

void DesktopGame::savePrefs() {
  if (PreferenceStore* prefs = host_->services().prefs) prefs->save();
  keepWindow();
}

// Written each time, as the store is: of two games the one closed last decides the next start.
void DesktopGame::keepWindow() {
  if (windowMemory_ && window_) windowMemory_->save(window_->state());
}

int runDesktopGame(const DesktopOptions& options) {
  tuneHeapForTheWindow();
  std::optional<Replay> replay;
  if (!options.replay.empty()) {
    std::string why;
    replay = readReplayFile(options.replay, why);
    if (!replay) {
      std::fprintf(stderr, "cueless: cannot replay %s: %s\n", options.replay.c_str(), why.c_str());
      return kBadCommandLine;
    }
  }
  SimScript script;
  if (const int bad = checkNamed(options, script); bad != 0) return bad;
  const VideoSystem video;
  if (!video.problem().empty()) {
    std::fprintf(stderr, "cueless: %s\n", video.problem().c_str());
    return kNoDisplay;
  }
  try {
    DesktopGame game(options, std::move(replay), std::move(script));
    return game.run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cueless: %s\n", e.what());
    return 1;
  }
}

}  // namespace cueless
