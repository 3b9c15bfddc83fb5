#pragma once
// The windowed game: one loop of sampling input, running a frame of the
// runtime, drawing it and presenting it, until the player quits.
#include <memory>
#include <optional>

#include "app/autopilot/Autopilot.h"
#include "app/desktop/DesktopOptions.h"
#include "app/desktop/FrameClock.h"
#include "app/desktop/WindowMemory.h"
#include "app/host/PlayerAway.h"
#include "app/host/Replay.h"
#include "app/host/RunRecording.h"
#include "app/host/SimScript.h"
#include "core/Math.h"
#include "core/Services.h"

namespace cueless {

class GameHost;
class DesktopWindow;
class SdlInput;
class GlRenderer;

class DesktopGame {
 public:
  // With a replay, its seed, fps and input drive the run; with --script, `script` is that file,
  // read and checked.
  DesktopGame(const DesktopOptions& options, std::optional<Replay> replay = std::nullopt,
              SimScript script = {});
  ~DesktopGame();
  DesktopGame(const DesktopGame&) = delete;
  DesktopGame& operator=(const DesktopGame&) = delete;

  // Plays until the player quits, or takes the screenshot; the exit code: 4 when the run went
  // through but a save of the preferences failed, as `cueless sim` says it.
  int run();

 private:
  int play();
  bool handleEvents();  // false once the window is closed
  bool heldStill();     // true: the window is unseen, and the game held still a moment
  void frame(double delta);
  void update(double delta);  // input, the advert card and the runtime's frame
  Vec2 draw();                // the drawn size in pixels
  bool startScene();          // false: no such scene
  bool playedLive() const;
  WindowSight seenByPlayer(WindowSight sight) const;
  bool takeScreenshot();
  int playScript();
  void scriptedFrame(double delta);  // the script's input is already in
  int record();
  int playReplay();
  void replayFrame(double delta);  // the replay's input is already in
  void reportFinalState(long frames) const;
  bool writeScreenshot(Vec2 pixels);
  void savePrefs();  // and the window, as it is now
  void keepWindow();
  // The run's own recording, for the results screen's "Watch again" and "Save replay".
  class Replays;
  struct Watching;
  void startRunRecording();
  void liveFrame(double measured);
  void watch();
  void watchFrame(Watching& w, double delta);
  bool keepPace(Watching& w);
  void watchEvents(Watching& w);
  void drawWatched(Watching& w);
  void orbitEvent(Watching& w, const union SDL_Event& e);
  void renderWatched(Watching& w, Vec2 pixels);
  void letGoOfKeys();
  void seeAway(const union SDL_Event& e);
  void saveReplay();
  std::string writeRun();  // what the player is told

  DesktopOptions options_;
  std::unique_ptr<GameHost> host_;
  std::unique_ptr<DesktopWindow> window_;
  std::unique_ptr<SdlInput> input_;
  std::unique_ptr<GlRenderer> renderer_;
  FrameClock clock_;
  bool shotDue_ = false;  // the scripted frame being run is the one to write
  bool shotWritten_ = false;
  std::optional<Autopilot> autopilot_;  // --autopilot, until the player presses anything
  std::optional<Replay> replay_;        // --replay
  SimScript script_;                    // --script
  Replay* recording_ = nullptr;         // --record: each frame's input, as the runtime gets it
  bool fixedStep_ = false;              // recording or replaying: paced by the loop, not vsync
  unsigned seed_ = 0;                   // the run's, for its recording

  std::optional<PlayerAway> away_;    // played live: looking away pauses a level in play
  std::optional<RunRecording> run_;   // played live, from the first frame
  std::unique_ptr<Replays> replays_;  // what the results screen asks of run_
  bool watchAsked_ = false;           // "Watch again", played once the frame is over
  bool saveAsked_ = false;            // "Save replay", written once the frame is over
  RunReplays::Said tellSaved_;        // the results screen's line, while its scene lasts
  bool closedWhileWatching_ = false;
  std::uint32_t frameTicks_ = 1;              // the frame being run, in the recording's ticks
  std::optional<WindowMemory> windowMemory_;  // played live only
};

// Runs the game; reports a failure to start on stderr. The exit code.
int runDesktopGame(const DesktopOptions& options);

}  // namespace cueless
