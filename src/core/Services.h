#pragma once
// The table of engine services a scene runs against. The game sees the engine
// only through this.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/Input.h"
#include "core/Render.h"

namespace cueless {

class PhysicsWorld;
class AudioDevice;
class PreferenceStore;
class RunHistory;
class SceneLoader;
class UiRouter;

class GameClock {
 public:
  static constexpr float kFixedStep = 0.02f;           // seconds per physics step
  static constexpr float kMaximumDelta = 1.0f / 3.0f;  // frame delta cap, seconds

  float time() const { return static_cast<float>(time_); }  // scaled seconds since start
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  double preciseTime() const { return time_; }  // for timers, which must not drift
  // The frame's scaled delta; inside a physics step, the fixed step.
  float deltaTime() const { return inPhysicsStep_ ? kFixedStep : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return kFixedStep; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  long frameCount() const { return frameCount_; }
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int vSyncCount() const { return vSyncCount_; }
  void setVSyncCount(int n) { vSyncCount_ = n; }
  bool inPhysicsStep() const { return inPhysicsStep_; }

  // Runtime side.
  void beginFrame(double unscaledDelta);
  void setInPhysicsStep(bool on) { inPhysicsStep_ = on; }

 private:
  double time_ = 0, unscaledTime_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  long frameCount_ = 0;
  int targetFrameRate_ = -1;  // -1: the platform's default
  int vSyncCount_ = 1;
  bool inPhysicsStep_ = false;
};

// The one seedable generator behind every random draw.
class Random {
 public:
  explicit Random(unsigned seed = 1) : engine_(seed) {}
  void seed(unsigned s) { engine_.seed(s); }
  float range(float lo, float hi);  // both ends included
  int range(int lo, int hi);        // lo included, hi excluded; lo when hi <= lo
  float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937 engine_;
};

class AdService {
 public:
  virtual ~AdService() = default;
  virtual bool isReady() = 0;
  virtual void show() = 0;
};

class Log {
 public:
  virtual ~Log() = default;
  virtual void write(const std::string& line) = 0;
};

// One line the overlay pass drew, as the renderer and the state dump keep it.
struct OverlayLine {
  float x = 0, y = 0, width = 0, height = 0;  // from the screen's top left, pixels
  std::string text;
  int fontSize = 14;
  Rgba colour{1, 1, 1, 1};
  Rgba backdrop{0, 0, 0, 0};  // a rounded pill filling the rectangle, behind any text; clear: none
};

// The immediate-mode overlay: one line of text in a rectangle given from the
// top-left corner of the screen, in pixels.
class Overlay {
 public:
  virtual ~Overlay() = default;
  virtual void label(float x, float y, float width, float height, const std::string& text, int fontSize,
                     Rgba colour) = 0;
  // A rounded pill filling the rectangle, under the lines given after it, so they read over any table.
  virtual void backdrop(float x, float y, float width, float height, Rgba colour) = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual void reclaimMemory() = 0;  // give back memory no longer in use, now
  virtual void quit() = 0;
  // False where the program cannot end itself (a browser's tab): the menu then offers no Quit.
  virtual bool canQuit() const { return true; }
};

// The run's own recording, as the window keeps it, for the results screen: a host that keeps none
// leaves Services::replays null, and the screen then offers neither.
class RunReplays {
 public:
  virtual ~RunReplays() = default;
  // Plays the run again in the window from the next frame, then comes back here: "", or the
  // sentence that says why it cannot (a browser's page only saves the run).
  virtual std::string watchAgain() = 0;
  // Writes the run to a replay file (a browser downloads it) once this frame is over, so that the
  // file ends on a whole frame's state, then hands `said` the sentence that says where, or why it
  // could not; never, if a scene has loaded by then.
  using Said = std::function<void(const std::string&)>;
  virtual void saveReplay(Said said) = 0;
};

struct Services {
  GameClock clock;
  Random random;
  InputState input;
  SurfaceRegistry surfaces;  // outlives scenes
  PhysicsWorld* physics = nullptr;
  AudioDevice* audio = nullptr;
  PreferenceStore* prefs = nullptr;
  RunHistory* history = nullptr;  // every finished level, for the records screens' charts
  AdService* ads = nullptr;
  Log* log = nullptr;
  Platform* platform = nullptr;
  SceneLoader* loader = nullptr;
  UiRouter* ui = nullptr;
  RunReplays* replays = nullptr;  // none headless, and none in a replay itself
  // This run plays a recorded one back (the results screen's "Watch again"): its finish saves,
  // awards and unlocks nothing, so every write of the store goes through saveStore.
  bool replaying = false;
};

// Saves the store, unless the run is a replay: nothing of a replay reaches the player's records.
void saveStore(Services& services);

}  // namespace cueless
