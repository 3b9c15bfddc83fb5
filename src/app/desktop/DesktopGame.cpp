#include "app/desktop/DesktopGame.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/desktop/DesktopWindow.h"
#include "app/desktop/FramePacer.h"
#include "app/desktop/HeapTuning.h"
#include "app/desktop/VideoSystem.h"
#include "app/host/GameHost.h"
#include "app/host/RunRecording.h"
#include "app/host/SimRunner.h"
#include "app/host/StateDump.h"
#include "content/Scenes.h"
#include "content/ui/UiKit.h"
#include "core/PreferenceStore.h"
#include "engine/ads/HouseAdService.h"
#include "engine/input/SdlInput.h"
#include "engine/input/WindowSight.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "engine/render/GlRenderer.h"
#include "flow/GameMode.h"
#include "flow/LevelManager.h"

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

bool anyKeyHeld() {
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  return std::any_of(keys, keys + count, [](Uint8 k) { return k != 0; });
}

struct ReplayClosed {};   // the player closed the window during a replay
struct WatchingEnded {};  // back to the results, or the window closed, during "Watch again"

// Played live, a frame lasts the time it measured, in whole microseconds: the recording keeps
// that very step, so the run plays back exactly however fast the machine drew it.
constexpr std::uint32_t kLiveTicksPerSecond = Replay::kMeasuredTicksPerSecond;
constexpr int kNominalFps = 60;               // a live recording's fps: the seconds a script's frames count
constexpr double kSkipSeconds = 10;           // "Watch again" skips forward this far
constexpr int kPausedWaitMs = 16;             // a paused replay's wait for the next key
constexpr double kLateDrawSeconds = 0.008;    // a frame this far behind the wall is still drawn
constexpr double kMostUndrawnSeconds = 0.25;  // the longest "Watch again" goes without a draw
constexpr int kKeyReleaseWaitMs = 1000;       // the longest wait for the key that ended a replay to rise
constexpr int kBadgeFontSize = 22;            // the "Replay" badge and its keys, in pixels
constexpr float kBadgeMargin = 28;            // from the screen's bottom edge to the lines, pixels
constexpr float kBadgeWidth = 480;            // centred between the shots and the balls left, pixels
constexpr float kUprightBadgeLift = 300;      // above the joystick and the bottom corners' pills, pixels
// The badge's lines: the first is the replay's clock and speed, the others its keys.
constexpr std::array<const char*, 3> kBadgeLines{"", "Space pause  1 2 4 speed  Right +10 s",
                                                 "Drag to orbit  C camera  Esc back"};
constexpr float kBadgeLineHeight = 30;  // pixels
constexpr float kBadgePad = 12;         // round the badge's lines, on its dark pill, pixels
constexpr Rgba kBadgeColour{1, 0.85f, 0.3f, 1};
constexpr float kOrbitDegreesPerPixel = 0.3f;  // a drag across a 1200 px window turns 360 degrees
constexpr float kMostOrbitPitch = 80;          // degrees either way, short of looking straight down

// The scene's drawn camera, or none.
SceneObject* mainCamera(Scene& scene) {
  for (SceneObject* o : scene.objects())
    if (o->camera() && o->camera()->main && o->activeInHierarchy()) return o;
  return nullptr;
}

// The badge's clock: the level's own, as its HUD shows it, else the replay's time in the scene.
double levelClock(const Scene& scene, double replaySeconds) {
  const LevelManager* level = scene.findObjectOfType<LevelManager>();
  return level ? level->levelTime : replaySeconds;
}

// Where the orbit turns about: the player's ball, else the table's centre.
Vec3 orbitCentre(Scene& scene) {
  const SceneObject* ball = scene.find("PlayerBall");
  return ball ? ball->position() : Vec3(0);
}

// The whole microseconds of a measured frame, at least one.
std::uint32_t liveTicks(double seconds) {
  return static_cast<std::uint32_t>(std::max(1L, std::lround(seconds * kLiveTicksPerSecond)));
}

// The frame rate a frame of `delta` s keeps when paced.
int paceFor(double delta) { return static_cast<int>(std::lround(1.0 / delta)); }

double wallSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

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
  if (replay) h.startingPrefs = replay->store;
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

// What the results screen asks of the run's recording.
class DesktopGame::Replays : public RunReplays {
 public:
  explicit Replays(DesktopGame& game) : game_(game) {}
  std::string watchAgain() override {
    game_.watchAsked_ = true;
    return "";
  }
  void saveReplay(Said said) override {
    game_.saveAsked_ = true;
    game_.tellSaved_ = std::move(said);
  }

 private:
  DesktopGame& game_;
};

// "Watch again" as it plays: the replay's own host, its speed, and where it is. Game time runs
// `speed` times the wall's from the last change of pace; a frame that falls behind it goes
// undrawn, so a slow machine keeps the run's pace by drawing fewer of its frames.
struct DesktopGame::Watching {
  GameHost& host;
  long showFrom = 0;  // the level's first frame: the frames before it run undrawn
  long frame = 0;
  double seconds = 0;   // game time from the level's first frame
  double skipTo = 0;    // frames before it run undrawn
  int speed = 1;        // game seconds to one on the wall: 1, 2 or 4
  double paceFrom = 0;  // game time at the last change of pace
  double paceWall = 0;  // the wall's seconds then
  double drawnAt = 0;   // the wall's seconds at the last drawn frame
  bool pacing = false;  // false: the next drawn frame starts the pace afresh
  bool paused = false;
  // The free orbit the player drags about the player's ball; none until the first drag.
  bool orbiting = false;
  bool dragging = false;
  float yaw = 0, pitch = 0;  // degrees
};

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
  // Played live, the run's recording starts on the store as it is before any scene.
  if (playedLive()) startRunRecording();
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
  while (!closedWhileWatching_ && handleEvents() && !host_->quitRequested()) {
    if (heldStill()) continue;
    liveFrame(clock_.tick());
    clock_.pace(host_->services().clock.targetFrameRate());
    if (saveAsked_) saveReplay();
    if (watchAsked_) watch();
  }
  savePrefs();
  return 0;
}

// From the first frame, as a recording is: build index 0, the scene asked for before it. The
// house adverts' readiness goes in as the scenario's, so the replay's levels ask them alike.
void DesktopGame::startRunRecording() {
  run_.emplace(*host_, seed_, kNominalFps, kLiveTicksPerSecond);
  host_->runtime().onSceneLoaded = [this](Scene& scene) {
    tellSaved_ = nullptr;  // the results screen that asked has gone
    if (gameMode(scene.buildIndex()).isLevel()) run_->levelStarted();
  };
  HouseAdService* ads = host_->houseAds();
  run_->startsWith(options_.scene, ads && ads->isReady());
  replays_ = std::make_unique<Replays>(*this);
  host_->services().replays = replays_.get();
}

// The frame measured, quantised to the recording's ticks: the game steps with what the
// recording keeps.
void DesktopGame::liveFrame(double measured) {
  frameTicks_ = liveTicks(measured);
  frame(static_cast<double>(frameTicks_) / kLiveTicksPerSecond);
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
  if (!playedLive() && options_.record.empty())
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
  SimRunner runner(*host_, kScriptFps, std::cout, std::cerr, [this](double delta) { scriptedFrame(delta); });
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
  recorded.ticksPerSecond = static_cast<std::uint32_t>(options_.fps);
  recorded.store = host_->prefs().entries();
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
  SimRunner runner(*host_, replay_->fps, std::cout, std::cerr, [this](double delta) { replayFrame(delta); });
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
void DesktopGame::replayFrame(double delta) {
  do {
    if (!handleEvents() || host_->quitRequested()) throw ReplayClosed{};
  } while (heldStill());
  clock_.tick();
  Runtime& runtime = host_->runtime();
  runtime.update(delta);
  draw();
  window_->swap();
  runtime.endFrame();
  host_->dropUnread();
  clock_.pace(paceFor(delta));
}

// One line a recording and its playback can be compared by.
void DesktopGame::reportFinalState(long frames) const {
  std::printf("cueless: %ld frames, final state %016llx\n", frames,
              static_cast<unsigned long long>(stateHash(*host_)));
}

// Only the frame that is written out is drawn: a software renderer would
// spend minutes drawing a whole scripted level nobody watches.
void DesktopGame::scriptedFrame(double delta) {
  handleEvents();
  Runtime& runtime = host_->runtime();
  runtime.update(delta);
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
    if (away_) seeAway(e);
  }
  return open;
}

// Looking away pauses the level from outside its input: the recording keeps it as a change of
// the world before the next frame, which its playback makes where the run did.
void DesktopGame::seeAway(const SDL_Event& e) {
  const WindowSight sight = seenByPlayer(windowSight(e));
  if (sight.lookedAway) run_->lookedAway();
  away_->see(sight);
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
  if (!covered && run_) run_->input(services.input, frameTicks_);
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

// The run played again from its first frame on a host of its own (replaying: it saves nothing,
// and its store starts as the run's did), the frames before the level undrawn. The run's own host
// holds still meanwhile, and the advert counters that outlive a scene are the run's again after.
void DesktopGame::watch() {
  watchAsked_ = false;
  const Replay replay = run_->replay();
  const AdvertCounters live = AdvertCounters::now();
  run_->startingCounters().restore();
  HostOptions options = run_->replayHost();
  options.screen = window_->drawableSize();
  GameHost host(options);
  Watching w{host, run_->levelStart()};
  std::ostringstream out, err;
  SimRunner runner(host, replay.fps, out, err, [this, &w](double delta) { watchFrame(w, delta); });
  try {
    if (runner.run(SimScript{}, &replay) != 0) std::fprintf(stderr, "cueless: %s", err.str().c_str());
  } catch (const WatchingEnded&) {
  }
  letGoOfKeys();
  live.restore();
  clock_.restart();
}

void DesktopGame::watchFrame(Watching& w, double delta) {
  watchEvents(w);
  while (w.paused) {
    drawWatched(w);
    SDL_Delay(kPausedWaitMs);
    watchEvents(w);
    w.pacing = false;
  }
  Runtime& runtime = w.host.runtime();
  runtime.update(delta);
  const bool shown = w.frame >= w.showFrom;
  if (shown) w.seconds += delta;
  if (shown && w.seconds >= w.skipTo && keepPace(w))
    drawWatched(w);
  else
    w.host.drawOverlay();  // undrawn, as a headless frame is
  runtime.endFrame();
  w.host.dropUnread();
  ++w.frame;
}

// Whether the frame just run is drawn: it waits for its time on the wall, and goes undrawn when
// the wall is past it, unless nothing was drawn for a while (a machine slower than the run).
bool DesktopGame::keepPace(Watching& w) {
  const double now = wallSeconds();
  if (!w.pacing || now - w.drawnAt > kMostUndrawnSeconds) {
    w.pacing = true;
    w.paceFrom = w.seconds;
    w.paceWall = now;
    w.drawnAt = now;
    return true;
  }
  const double due = w.paceWall + (w.seconds - w.paceFrom) / w.speed;
  if (now > due + kLateDrawSeconds) return false;
  if (due > now) SDL_Delay(static_cast<Uint32>((due - now) * 1000));
  w.drawnAt = wallSeconds();
  return true;
}

// The player's keys steer the replay, and never reach the run's own input: Escape goes back,
// Space pauses, 1, 2 and 4 set the speed, Right skips ahead.
void DesktopGame::watchEvents(Watching& w) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    window_->handle(e);
    if (e.type == SDL_QUIT) closedWhileWatching_ = true;
    if (e.type == SDL_QUIT) throw WatchingEnded{};
    orbitEvent(w, e);
    if (e.type != SDL_KEYDOWN || e.key.repeat) continue;
    switch (e.key.keysym.sym) {
      case SDLK_ESCAPE:
      case SDLK_BACKSPACE:
        throw WatchingEnded{};
      case SDLK_SPACE:
        w.paused = !w.paused;
        break;
      case SDLK_1:
      case SDLK_2:
      case SDLK_4:
        w.speed = e.key.keysym.sym - SDLK_0;
        w.pacing = false;
        break;
      case SDLK_RIGHT:
        w.skipTo = w.seconds + kSkipSeconds;
        w.pacing = false;
        break;
      case SDLK_c:
        w.orbiting = false;
        break;
      default:
        break;
    }
  }
}

// The key that ended the replay is the replay's: its release, and any key still queued, never
// reach the run's own input.
void DesktopGame::letGoOfKeys() {
  for (int waited = 0; waited < kKeyReleaseWaitMs && anyKeyHeld(); waited += kPausedWaitMs) {
    SDL_PumpEvents();
    SDL_Delay(kPausedWaitMs);
  }
  SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
}

// A drag of the left button turns the view about the player's ball; C gives the game's camera back.
void DesktopGame::orbitEvent(Watching& w, const SDL_Event& e) {
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) w.dragging = true;
  if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) w.dragging = false;
  if (e.type != SDL_MOUSEMOTION || !w.dragging) return;
  if (!w.orbiting) w.yaw = w.pitch = 0;
  w.orbiting = true;
  w.yaw -= static_cast<float>(e.motion.xrel) * kOrbitDegreesPerPixel;
  w.pitch = std::clamp(w.pitch - static_cast<float>(e.motion.yrel) * kOrbitDegreesPerPixel, -kMostOrbitPitch,
                       kMostOrbitPitch);
}

// Draws the scene through the orbit, the game's camera put back as it was at once: the view is
// the player's, the replay's state is the run's.
void DesktopGame::renderWatched(Watching& w, Vec2 pixels) {
  Scene& scene = *w.host.runtime().scene();
  SceneObject* camera = w.orbiting ? mainCamera(scene) : nullptr;
  const Vec3 localPosition = camera ? camera->localPosition() : Vec3(0);
  const Quat localRotation = camera ? camera->localRotation() : Quat(1, 0, 0, 0);
  if (camera) {
    const Vec3 centre = orbitCentre(scene);
    const Quat turn = angleAxis(w.yaw, Vec3(0, 1, 0)) * angleAxis(w.pitch, camera->right());
    camera->setPose(centre + turn * (camera->position() - centre), turn * camera->rotation());
  }
  renderer_->render(scene, w.host.services(), static_cast<int>(pixels.x), static_cast<int>(pixels.y));
  if (!camera) return;
  camera->setLocalPosition(localPosition);
  camera->setLocalRotation(localRotation);
}

// The replay's scene, with its "Replay" badge: the level clock, the speed, and the keys.
void DesktopGame::drawWatched(Watching& w) {
  const Vec2 pixels = window_->drawableSize();
  Overlay& overlay = renderer_->overlay();
  w.host.drawOverlay(&overlay);
  const double seconds = levelClock(*w.host.runtime().scene(), w.seconds);
  const std::string state = w.paused ? "paused" : std::to_string(w.speed) + "x";
  const std::string clock =
      fmt::format("{}:{:04.1f}", static_cast<int>(seconds) / 60, std::fmod(seconds, 60.0));
  // Upright, the joystick and the corners' pills fill the bottom: the badge stands above them.
  const float lift = pixels.y > pixels.x ? kUprightBadgeLift : 0;
  const float left = pixels.x / 2 - kBadgeWidth / 2;
  const float top = pixels.y - kBadgeMargin - lift - kBadgeLines.size() * kBadgeLineHeight;
  overlay.backdrop(left - kBadgePad, top - kBadgePad, kBadgeWidth + 2 * kBadgePad,
                   kBadgeLines.size() * kBadgeLineHeight + 2 * kBadgePad, ui::style::kHudPill);
  overlay.label(left, top, kBadgeWidth, kBadgeLineHeight, "Replay  " + clock + "  " + state, kBadgeFontSize,
                kBadgeColour);
  for (std::size_t i = 1; i < kBadgeLines.size(); ++i)
    overlay.label(left, top + i * kBadgeLineHeight, kBadgeWidth, kBadgeLineHeight, kBadgeLines[i],
                  kBadgeFontSize, kBadgeColour);
  renderWatched(w, pixels);
  window_->swap();
}

// Under the data folder, beside the store: replays/MODE-DATE-TIME.replay.
void DesktopGame::saveReplay() {
  saveAsked_ = false;
  const std::string said = writeRun();
  if (tellSaved_) tellSaved_(said);
  tellSaved_ = nullptr;
}

std::string DesktopGame::writeRun() {
  namespace fs = std::filesystem;
  const std::string prefs =
      options_.prefsPath.empty() ? FilePreferenceStore::defaultPath() : options_.prefsPath;
  const fs::path folder = fs::path(prefs).parent_path() / "replays";
  std::error_code error;
  fs::create_directories(folder, error);
  const Scene* scene = host_->runtime().scene();
  const std::string path =
      (folder / replayFileName(scene ? gameMode(scene->buildIndex()).sceneName : "")).string();
  if (const std::string why = writeReplayFile(path, run_->replay()); !why.empty())
    return "The replay was not saved: " + why;
  return "Saved to " + path;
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
